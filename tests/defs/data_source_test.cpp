// Data files and their sources: the round trip byte for byte, values stored
// as the editor stores typed characters, and bytes kept where a value shows
// what they show.

#include <gtest/gtest.h>

#include "DataKind.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

using test::Bytes;

constexpr DataFileKind kKinds[] = {DataFileKind::Configuration, DataFileKind::Station,
                                   DataFileKind::Radio};

void ExpectComesBack(const std::vector<std::uint8_t>& file, const EditorFields& editor) {
    const Translation source = test::DecompileDataFile(file, editor);
    ASSERT_EQ(test::DataMessages(source), "");
    const Translation again = test::CompileDataText(source.output, editor);
    ASSERT_EQ(test::DataMessages(again), "") << source.output;
    EXPECT_EQ(Bytes(again.output), file) << source.output;
}

// round_trip_test.cpp has these files come back byte for byte.
TEST(DefsDataSource, TheSourceNamesItsKindAndAnyTrailingBytes) {
    // A constant start value, so a file that fails can be made again.
    std::uint32_t state = 0x9E3779B9;
    for (DataFileKind kind : kKinds) {
        for (std::size_t trailing : {0, 1, 37}) {
            const std::vector<std::uint8_t> file = test::RandomDataFile(kind, state, trailing);
            SCOPED_TRACE(std::string(DataKindName(kind)) + " " + std::to_string(trailing));
            const std::string source = test::DecompileDataFile(file).output;
            EXPECT_NE(source.find("kind = \"" + std::string(DataKindName(kind)) + "\""),
                      std::string::npos);
            // Compares two truths, so the word must be absent with 0 trailing bytes and present
            // with 1 or 37.
            EXPECT_EQ(source.find("trailing") != std::string::npos, trailing > 0);
        }
    }
}

// Replaces the value of the first field with the label after from.
std::string WithValue(std::string source, const std::string& label, const std::string& value,
                      std::size_t from = 0) {
    // The closing quote belongs to the search text, so "Flag" does not stop at "Flags". Searching
    // on from the label for the value relies on a field's label standing before its value.
    const std::size_t at = source.find("label = \"" + label + "\"", from);
    // EXPECT and not ASSERT, which cannot be used in a function that returns a string.
    EXPECT_NE(at, std::string::npos) << label;
    // 9 is the length of the text searched for, so start is the first character between the
    // quotes. The replacement ends at the next quote, which leaves the rest of the field as it
    // was.
    const std::size_t start = source.find("value = \"", at) + 9;
    return source.replace(start, source.find('"', start) - start, value);
}

// Compiles without naming an editor. Messages fail the test but the bytes are still returned, so
// the caller's comparison shows the difference as well.
std::vector<std::uint8_t> CompiledOrEmpty(const std::string& source) {
    const Translation t = test::CompileDataText(source);
    EXPECT_EQ(test::DataMessages(t), "");
    return Bytes(t.output);
}

TEST(DefsDataSource, AValueChangesOnlyWhereItShowsSomethingElse) {
    std::uint32_t state = 7;
    std::vector<std::uint8_t> file = test::RandomDataFile(DataFileKind::Station, state, 0);
    const std::size_t mark = kCustomerOffset;         // "Country 1 on (A)"
    const std::size_t lock = kCustomerOffset + 0x12;  // "Lock code", four digits
    // Shown as N, though a typed N stores 0.
    file[mark] = 5;
    // 0x1F is no digit, so the first position shows as ¿ and the whole field as "¿234".
    const std::uint8_t lock_code[] = {0x1F, 2, 3, 4};
    std::copy(std::begin(lock_code), std::end(lock_code), file.begin() + lock);
    const std::string source = test::DecompileDataFile(file).output;
    ASSERT_NE(source.find("value = \"¿234\""), std::string::npos) << source;

    std::vector<std::uint8_t> want = file;
    // From "¿234" to "¿299" only positions 2 and 3, counted from 0, show something else. The 0x1F
    // behind the ¿ has to stay, though no digit typed there would store it.
    want[lock + 2] = want[lock + 3] = 9;
    EXPECT_EQ(CompiledOrEmpty(WithValue(source, "Lock code", "¿299")), want);
    // The lower case n counts as N, which is what the 5 shows already, so the 5 stays and no 0 is
    // stored.
    EXPECT_EQ(CompiledOrEmpty(WithValue(source, "Country 1 on (A)", "n")), file);
    want = file;
    want[mark] = 12;
    EXPECT_EQ(CompiledOrEmpty(WithValue(source, "Country 1 on (A)", "Y")), want);
}

// One value as typed and the bytes it must leave. The field is found by area, page and label;
// offset counts from the start of the file, not of the area.
struct StoredValue {
    DataFileKind kind;
    const char* area;
    int page;
    const char* label;
    const char* value;
    std::size_t offset;  // in the file
    std::vector<std::uint8_t> bytes;
};

// Gives no bytes for the area, so whatever the one field does not store must come out as in a file
// without content.
std::string OneFieldSource(const StoredValue& c) {
    return "kind = \"" + std::string(DataKindName(c.kind)) + "\"\n[[area]]\nname = \"" + c.area +
           "\"\n  [[area.page]]\n  number = " + std::to_string(c.page) +
           "\n  fields = [{ label = \"" + c.label + "\", value = \"" + c.value + "\" }]\n";
}

TEST(DefsDataSource, ValuesAreStoredAsTheEditorStoresWhatIsTyped) {
    const std::size_t customer = kCustomerOffset;
    const std::size_t country = kCountryOffset;
    const std::size_t radio = kRadioOffset;
    // Kinds that look alike store differently: Y is 12 for "Country 2 on (A)" but 1 for "Call
    // timer shown", and for "Key beep" it is N that is 12. "System ID" packs two digits into a
    // byte, ab12 giving 0xAB 0x12, while "Tuning code" gives each digit its own, 0a0F giving 0,
    // 10, 0, 15. Country 4 is the fourth record, hence 3 record sizes, and its field starts after
    // the byte with the record's number.
    const StoredValue cases[] = {
        {DataFileKind::Configuration,
         "customer",
         1,
         "Lock code",
         "1234",
         customer + 0x12,
         {1, 2, 3, 4}},
        {DataFileKind::Configuration,
         "customer",
         1,
         "Own number",
         "a4a1234567",
         customer + 8,
         {10, 4, 10, 1, 2, 3, 4, 5, 6, 7}},
        {DataFileKind::Configuration, "customer", 1, "Country 2 on (A)", "y", customer + 2, {12}},
        {DataFileKind::Station, "customer", 1, "Key beep", "N", customer + 0x1E, {12}},
        {DataFileKind::Station, "customer", 1, "Call timer shown", "Y", customer + 0x1C, {1}},
        {DataFileKind::Station,
         "country 4",
         5,
         "System ID",
         "ab12",
         country + 3 * kCountryRecordSize + 1,
         {0xAB, 0x12}},
        {DataFileKind::Station,
         "country 1",
         2,
         "Operator name",
         "ÅÄÖ-#*? 09",
         country + 0x17,
         {44, 45, 46, 93, 92, 91, 47, 16, 90, 89}},
        {DataFileKind::Station,
         "country 2",
         3,
         "Preferred system",
         "A",
         country + kCountryRecordSize + 0x13,
         {12}},
        {DataFileKind::Radio, "radio", 6, "Power level 0", "3f", radio, {0x3F}},
        {DataFileKind::Radio, "radio", 6, "Frequency trim", "12AB", radio + 8, {0x12, 0xAB}},
        {DataFileKind::Radio, "radio", 6, "Tuning code", "0a0F", radio + 0x0B, {0, 10, 0, 15}},
        {DataFileKind::Radio, "radio", 6, "Power class", "3", radio + 0x0A, {3}},
    };
    for (const StoredValue& c : cases) {
        // Starts from the file written for empty content and puts only the expected bytes over it,
        // so a field that also changes a neighbouring byte fails the comparison.
        std::vector<std::uint8_t> want = WriteDataFile(DataContent{c.kind, {}, {}});
        std::copy(c.bytes.begin(), c.bytes.end(), want.begin() + static_cast<long>(c.offset));
        EXPECT_EQ(CompiledOrEmpty(OneFieldSource(c)), want) << c.label;
    }
}

TEST(DefsDataSource, WithoutBytesAnAreaIsZeroAndARecordHoldsItsNumber) {
    const std::vector<std::uint8_t> file = CompiledOrEmpty("kind = \"station\"\n");
    // Stops here on a wrong size, since the lines below index into the file.
    ASSERT_EQ(file.size(), kCustomerFileSize);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 16), kStationId);
    for (std::size_t i = 16; i < file.size(); ++i) {
        // Below kCountryOffset the unsigned subtraction would wrap, so in_record counts only
        // together with the comparison of i in the next line.
        const std::size_t in_record = (i - kCountryOffset) % kCountryRecordSize;
        const bool number = i >= kCountryOffset && in_record == 0;
        // The first byte of a record holds its number counted from 0: at kCountryOffset + 3 *
        // kCountryRecordSize, the start of country 4, a 3 is expected. Other bytes after the 16 of
        // the id must be 0.
        EXPECT_EQ(file[i], number ? (i - kCountryOffset) / kCountryRecordSize : 0) << i;
    }
    // "1a ff" is two bytes in hex, added behind a radio file of the usual size.
    EXPECT_EQ(CompiledOrEmpty("kind = \"radio\"\ntrailing = \"1a ff\"\n").size(),
              kRadioFileSize + 2);
}

// Fields the shipped editor does not have: two on the same byte, two with one
// label, one not shown, one whose last position stores nothing, and two the
// program leaves unbound.
constexpr const char* kOddEditor = R"([[page]]
number = 1
area = "customer"
  [[page.field]]
  label = "Flags "
  kind = "HexByte"
  address = 0x2E40
  column = 2
  row = 1
  [[page.field]]
  label = "Flag"
  kind = "YesNo"
  address = 0x2E40
  column = 2
  row = 2
  [[page.field]]
  label = "Spare"
  kind = "Decimal"
  address = 0x2E41
  column = 2
  row = 3
  [[page.field]]
  label = "Spare"
  kind = "Decimal"
  address = 0x2E42
  column = 2
  row = 4
  [[page.field]]
  label = "Unseen"
  kind = "Bit"
  address = 0x2E43
  column = 2
  row = 0
  [[page.field]]
  label = "High"
  kind = "HexByte"
  address = 0x2E44
  length = 1
  column = 2
  row = 5
  [[page.field]]
  label = "Past the end"
  kind = "HexWord"
  address = 0x2E8D
  column = 2
  row = 6
  [[page.field]]
  label = "Heading"
  kind = "NameText"
  area = "none"
  column = 2
  row = 7
)";

TEST(DefsDataSource, FieldsAreMatchedByPageLabelAndOrder) {
    // The same odd editor has to go into each call below, or its labels would mean nothing to the
    // compile.
    const EditorFields odd{ReadEditorSource(kOddEditor).definition.list, "ODD.EDT"};
    std::uint32_t state = 11;
    const std::vector<std::uint8_t> file =
        test::RandomDataFile(DataFileKind::Configuration, state, 3);
    ExpectComesBack(file, odd);
    const std::string source = test::DecompileDataFile(file, odd).output;
    // A field on row 0 is not shown by the editor but still has bytes, so the source lists it.
    EXPECT_NE(source.find("\"Unseen\""), std::string::npos);
    // The customer area has 78 bytes from 0x2E40, so its last is 0x2E8D. A HexWord there needs
    // 0x2E8E too and is left unbound, like "Heading", which has no area.
    EXPECT_EQ(source.find("Past the end"), std::string::npos);
    EXPECT_EQ(source.find("Heading"), std::string::npos);
    const auto compile = [&](const std::string& text) {
        return Bytes(test::CompileDataText(text, odd).output);
    };
    const std::size_t at = kCustomerOffset;
    // The other field on the byte still shows what the bytes did, so it
    // changes nothing.
    std::vector<std::uint8_t> want = file;
    // 0x0C is 12, which the YesNo field "Flag" on this byte would show as Y.
    want[at] = 0x0C;
    EXPECT_EQ(compile(WithValue(source, "Flags", "0C")), want);
    want = file;
    want[at + 2] = 7;
    // Searching from one past the opening quote of the first "Spare" skips that label, so the
    // second one changes: address 0x2E42, two bytes into the area.
    EXPECT_EQ(compile(WithValue(source, "Spare", "7", source.find("\"Spare\"") + 1)), want);
    // "High" has length 1, yet its byte is shown with both hex digits. The second digit can thus
    // be read in the source but not typed in the editor.
    const std::string high = ShownValue(FieldKind::HexByte, std::span(file).subspan(at + 4, 1));
    // Keeps the first digit and makes sure the second differs from the one shown, as an unchanged
    // position would be passed over without a message.
    const std::string low_changed = high.substr(0, 1) + (high[1] == '5' ? "6" : "5");
    const Translation t = test::CompileDataText(WithValue(source, "High", low_changed), odd);
    // The message counts positions from 1, so position 2 is the second digit.
    EXPECT_NE(test::DataMessages(t).find(": the editor types nothing at position 2 of this field"),
              std::string::npos)
        << test::DataMessages(t);
}

}  // namespace
}  // namespace etacs::defs
