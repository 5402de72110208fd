// Arbitrary bytes as a short-number text file: every line the reader gives
// is at most 80 characters, no line end is inside one, and what the parser
// makes of it fits the telephone's entry: a position of at most three
// digits, a name of at most ten name characters, a number of at most 32
// number characters. The same bytes as records a save received: the
// entries keep their fixed lengths, and a line encoded from them is a
// record of the length its digit count says.

#include <cstdint>
#include <string>
#include <string_view>

#include "Invariant.h"
#include "MemoryFile.h"
#include "data/ShortNumberFile.h"
#include "data/ShortNumberRecord.h"
#include "data/TextLineReader.h"

namespace {

using namespace etacs;

using etacs::fuzz::Fail;

bool Digit(char c) {
    return c >= '0' && c <= '9';
}
bool NumberChar(char c) {
    return Digit(c) || c == '#' || c == '*';
}

void CheckParsed(std::string_view line) {
    const data::ParsedShortNumber p = data::ParseShortNumberLine(line);
    if (p.Position.size() > 3) Fail("a position of more than three digits");
    for (char c : p.Position)
        if (!Digit(c)) Fail("a position with a character other than a digit");
    if (p.Name.size() > 10) Fail("a name of more than ten characters");
    if (!p.Name.empty() && p.Name.front() == ' ') Fail("a name that starts with a blank");
    for (char c : p.Name) {
        if (c >= 'a' && c <= 'z') Fail("a name with a lower-case letter");
        if (static_cast<std::uint8_t>(c) < ' ') Fail("a name with a control character");
    }
    if (p.Number.size() > 32) Fail("a number of more than 32 characters");
    for (char c : p.Number)
        if (!NumberChar(c)) Fail("a number with another character");
}

void CheckReceived(const std::uint8_t* data, std::size_t size) {
    data::ShortNumberTable table;
    data::InitShortNumberTable(table);
    const std::size_t put = data::DecodeShortNumberRecords({data, size}, size, table);
    if (put > size / data::ShortRecordLength(0)) Fail("more records than the bytes hold");
    const data::ShortNumberEntry blank;
    // One buffer for all: it holds 199 records of the longest kind.
    data::ShortNumberRecords again;
    for (const data::ShortNumberEntry& e : table) {
        if (e.Position.size() != 3 || e.Name.size() != 10 || e.Number.size() != 32)
            Fail("an entry lost its fixed lengths");
        // The entries no record reached are all alike but for their
        // position; the first of them stands for the rest.
        const bool untouched = e.Name == blank.Name && e.Number == blank.Number;
        if (untouched && &e != &table.front()) continue;
        const std::size_t at = again.Size();
        if (again.Encode(data::ParseShortNumberLine(data::ShortNumberLine(e))) &&
            again.Size() - at !=
                data::ShortRecordLength(again.Data()[at + 2] * 16u + again.Data()[at + 3]))
            Fail("a record of another length than its digits say");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    CheckParsed({reinterpret_cast<const char*>(data), size});
    CheckReceived(data, size);
    fuzz::MemoryFile file({data + 1, size - 1}, data[0]);
    data::TextLineReader reader(file);
    if (reader.Open(fuzz::MemoryFile::kPath) != 0) Fail("the file did not open");
    int result = 0;
    std::size_t lines = 0;
    while (!reader.AtEnd(result)) {
        std::string line;
        if (reader.ReadLine(line) != 0) Fail("a read of memory failed");
        if (line.size() > data::kMaxLineChars) Fail("a line of more than 80 characters");
        if (line.find_first_of("\r\n") != std::string::npos) Fail("a line end inside a line");
        if (++lines > size) Fail("more lines than bytes");
        CheckParsed(line);
    }
    if (result != 0) Fail("the look ahead failed");
    if (reader.Close() != 0) Fail("the close failed");
    return 0;
}
