// Arbitrary bytes as a data source or as a data file, with the fields of the
// shipped editor and of a page of odd ones (two fields on one byte, two with
// one label, a position that stores nothing). The compile must end with a
// file or with messages, and a file it makes must decompile into a source
// that compiles back to the same bytes. Read as a file, the bytes must
// decompile, when they are a whole data file, into a source that compiles
// back to them; anything else must be an error without output.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <string_view>

#include "DataKind.h"
#include "Invariant.h"
#include "Recompiles.h"
#include "RecordSources.h"
#include "defs/DataLayout.h"

namespace {

using namespace etacs::defs;

constexpr const char* kOddPage = R"([[page]]
number = 7
area = "customer"
  [[page.field]]
  label = "Flags"
  kind = "HexByte"
  address = 0x2E40
  column = 2
  row = 1
  [[page.field]]
  label = "Flags"
  kind = "YesNo"
  address = 0x2E40
  column = 2
  row = 2
  [[page.field]]
  label = "High"
  kind = "HexWord"
  address = 0x2E44
  length = 3
  column = 2
  row = 3
  [[page.field]]
  label = "Name"
  kind = "NameText"
  area = "radio"
  address = 0x2F20
  length = 10
  column = 2
  row = 4
)";

using etacs::fuzz::Fail;

const EditorFields& Fields() {
    static const EditorFields fields = [] {
        std::ifstream in(ETACS_EDITOR_SOURCE);
        std::stringstream text;
        text << in.rdbuf();
        EditorList list = ReadEditorSource(text.str()).definition.list;
        if (list.empty()) Fail("the shipped editor source could not be read");
        const EditorList odd = ReadEditorSource(kOddPage).definition.list;
        list.insert(list.end(), odd.begin(), odd.end());
        return EditorFields{list, "FUZZ.EDT"};
    }();
    return fields;
}

bool IsWholeDataFile(std::span<const std::uint8_t> file) {
    if (!kDataKind.is_good_file(file)) return false;
    const auto kind =
        KindOfIdentification({reinterpret_cast<const char*>(file.data()), kIdentificationSize});
    return file.size() >= FileSizeOf(*kind);
}

void CheckFile(std::span<const std::uint8_t> file) {
    const Translation source = kDataKind.decompile(file, "FUZZ.SAV", DecompileOptions{&Fields()});
    if (HasErrors(source.found)) {
        if (!source.output.empty()) Fail("a failed decompile gave output");
        if (IsWholeDataFile(file)) Fail("a whole data file did not decompile");
        return;
    }
    etacs::fuzz::CheckRecompiles(kDataKind, source.output, CompileOptions{false, &Fields()}, file);
}

void CheckSource(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const Translation compiled = kDataKind.compile(source, CompileOptions{false, &Fields()});
    if (HasErrors(compiled.found)) {
        if (!compiled.output.empty()) Fail("a failed compile gave output");
        return;
    }
    const auto* file = reinterpret_cast<const std::uint8_t*>(compiled.output.data());
    if (!IsWholeDataFile({file, compiled.output.size()})) Fail("a compile made no data file");
    CheckFile({file, compiled.output.size()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every data file starts so, and no source does that is not a key.
    if (size >= 4 && std::memcmp(data, "Q7R2", 4) == 0) {
        CheckFile({data, size});
    } else {
        CheckSource(data, size);
    }
    return 0;
}
