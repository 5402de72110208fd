// The editor source format: what a source means when it leaves fields out,
// and that every editor file, however odd, decompiles into a source that
// compiles back to the same bytes.

#include <gtest/gtest.h>

#include "DefsTestSupport.h"
#include "EditorSource.h"
#include "editor/EditorList.h"

namespace etacs::defs {
namespace {

using editor::EditorRecord;
using editor::FieldKind;
using test::Bytes;

// Decompiles file, then compiles the source; both must succeed.
std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& file, std::string* source) {
    const Translation back = test::DecompileEditorFile(file);
    EXPECT_FALSE(HasErrors(back.found)) << test::EditorMessages(back, Severity::Error);
    if (source) *source = back.output;
    const Translation again = test::CompileEditorText(back.output);
    EXPECT_FALSE(HasErrors(again.found))
        << test::EditorMessages(again, Severity::Error) << back.output;
    return Bytes(again.output);
}

TEST(DefsEditorSource, LeftOutFieldsTakeTheirMeaning) {
    const EditorSource read = ReadEditorSource(R"(
[[page]]
number = 3
area = "country 2"
  [[page.field]]
  label = "Power ½"
  kind = "HexByte"
  address = 0x2730
  column = 2
  row = 1
  [[page.field]]
  label = "Unseen"
  kind = "Bit"
  address = 0x2731
  column = 2
  row = 0
  [[page.field]]
  label = "Trim"
  kind = "HexWord"
  area = "radio"
  address = 0x2F08
  column = 2
  row = 2
  no_click = true
[[page]]
number = 3
  [[page.field]]
  label = "Heading"
  kind = "Decimal"
  area = "none"
  length = 0
  column = 5
  row = 3
)");
    ASSERT_EQ(test::EditorMessages({"", read.found, {}}, Severity::Error), "");
    ASSERT_EQ(read.definition.list.size(), 4u);
    const struct {
        std::uint8_t area, number, length, scan, no_click;
        FieldKind kind;
    } expected[] = {
        {3, 1, 2, 0xB1, 0, FieldKind::HexByte},
        {3, 0, 1, 0, 0, FieldKind::Bit},
        {6, 2, 4, 0xB2, 1, FieldKind::HexWord},
        // A page that comes again goes on counting its shown fields.
        {0, 3, 0, 0xB3, 0, FieldKind::Decimal},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const EditorRecord& r = read.definition.list[i];
        EXPECT_EQ(r.page, 3) << i;
        EXPECT_EQ(r.area, expected[i].area) << i;
        EXPECT_EQ(r.number, expected[i].number) << i;
        EXPECT_EQ(r.length, expected[i].length) << i;
        EXPECT_EQ(r.hot_key_char, 0) << i;
        EXPECT_EQ(r.hot_key_scan, expected[i].scan) << i;
        EXPECT_EQ(r.no_click, expected[i].no_click) << i;
        EXPECT_EQ(editor::KindOf(r.char_set), expected[i].kind) << i;
    }
    EXPECT_EQ(read.definition.list[0].Label(), "Power \xAB");
    EXPECT_EQ(read.definition.list[0].label_length, 7);
    EXPECT_EQ(read.lines, (std::vector<int>{5, 11, 17, 27}));
    EXPECT_EQ(read.definition.pages.size(), 2u);
}

EditorRecord Field(std::uint8_t page, std::uint8_t number, const std::string& label) {
    EditorRecord r;
    r.page = page;
    r.number = number;
    r.SetLabel(label);
    r.column = 2;
    r.row = number;
    r.area = 1;
    r.address = 0x2E40;
    r.length = 1;
    r.char_set = editor::SetOf(FieldKind::YesNo);
    r.hot_key_scan = static_cast<std::uint8_t>(0xB0 + number);
    return r;
}

TEST(DefsEditorSource, AnOddFileComesBackByteForByte) {
    EditorList list;
    EditorRecord no_kind = Field(1, 1, "No kind");
    no_kind.char_set[3] = 0x81;
    list.push_back(no_kind);
    EditorRecord long_label = Field(1, 2, "Twenty characters!!!");
    long_label.label_length = 25;
    long_label.spare_data = {1, 0, 0xFF, 0};
    long_label.spare_link = {0, 0, 0, 0, 0, 9};
    list.push_back(long_label);
    EditorRecord hidden = Field(2, 0, std::string("\x07\x00\x82\"\\", 5));
    hidden.row = 0;
    hidden.label_bytes[12] = 'x';
    hidden.area = 9;
    hidden.address = 0xFFFF;
    hidden.length = 0;
    hidden.hot_key_char = 'a';
    list.push_back(hidden);
    EditorRecord odd = Field(1, 200, "");  // page 1 again, after page 2
    odd.no_click = 7;
    odd.column = 0xFFFF;
    odd.area = 0;
    odd.address = 0;
    odd.char_set = editor::SetOf(FieldKind::HexWord);
    odd.length = 3;
    list.push_back(odd);
    list.push_back(Field(0, 1, "Page none"));
    const std::vector<std::uint8_t> file = WriteEditorFile(list);

    std::string source;
    EXPECT_EQ(RoundTrip(file, &source), file);
    // Only the source's own "unchecked = true" lets these rule breaks through.
    const std::size_t flag = source.find("unchecked = true\n");
    ASSERT_NE(flag, std::string::npos) << source;
    std::string checked = source;
    checked.erase(flag, 17);
    EXPECT_TRUE(HasErrors(test::CompileEditorText(checked).found));
    EXPECT_EQ(Bytes(test::CompileEditorText(checked, true).output), file);
}

TEST(DefsEditorSource, EveryByteValueSurvivesEveryField) {
    EditorList list;
    for (int b = 0; b < 256; ++b) {
        const auto v = static_cast<std::uint8_t>(b);
        EditorRecord r;
        r.hot_key_char = v;
        r.hot_key_scan = static_cast<std::uint8_t>(255 - b);
        r.column = r.row = r.address = static_cast<std::uint16_t>(b << 8 | (255 - b));
        r.label_length = r.area = r.length = r.no_click = r.number = r.page = v;
        for (std::size_t k = 0; k < r.label_bytes.size(); ++k)
            r.label_bytes[k] = static_cast<std::uint8_t>(b + k);
        for (std::size_t k = 0; k < r.char_set.size(); ++k)
            r.char_set[k] = static_cast<std::uint8_t>(b * 7 + k);
        r.spare_data.fill(v);
        r.spare_link.fill(static_cast<std::uint8_t>(~b));
        list.push_back(r);
    }
    const std::vector<std::uint8_t> file = WriteEditorFile(list);
    EXPECT_EQ(RoundTrip(file, nullptr), file);
}

TEST(DefsEditorSource, RandomFilesComeBackByteForByte) {
    int round = 0;
    for (const auto& file : test::RandomRecordFiles(0x2545F491, 200, 10, editor::kEditorRecordSize))
        EXPECT_EQ(RoundTrip(file, nullptr), file) << "round " << round++;
}

TEST(DefsEditorSource, ARecordCutShortIsNamedWithItsOffset) {
    const struct {
        std::size_t size;
        const char* message;
    } cases[] = {
        {75, "record 0 (byte 0): the file ends 75 bytes into it; a record is 76 bytes"},
        {3 * 76 + 5, "record 3 (byte 228): the file ends 5 bytes into it"},
    };
    for (const auto& c : cases) {
        const Translation t = test::DecompileEditorFile(std::vector<std::uint8_t>(c.size, 0x41));
        EXPECT_TRUE(t.output.empty());
        EXPECT_NE(test::EditorMessages(t, Severity::Error).find(c.message), std::string::npos)
            << test::EditorMessages(t, Severity::Error);
    }
}

}  // namespace
}  // namespace etacs::defs
