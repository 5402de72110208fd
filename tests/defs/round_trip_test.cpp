// The promise every kind keeps: a binary file, however odd, decompiles into
// a source that compiles back to the same bytes.

#include <gtest/gtest.h>

#include "DataKind.h"
#include "DefsTestSupport.h"
#include "defs/EditorList.h"
#include "defs/MenuList.h"

namespace etacs::defs {
namespace {

using test::Bytes;
using Files = std::vector<std::vector<std::uint8_t>>;

struct CutShort {
    std::size_t size;
    const char* message;
};

// Sets the text through SetText, so a caller that wants a wrong length or stray bytes after the
// text has to write them afterwards, straight into the record.
MenuRecord Entry(std::uint8_t kind, std::uint16_t number, const std::string& text,
                 std::uint8_t position) {
    MenuRecord r;
    r.kind = kind;
    r.number = number;
    r.SetText(text);
    r.position = position;
    return r;
}

struct MenuCase {
    static constexpr const char* kName = "Menu";
    static constexpr const char* kShippedSource = ETACS_MENU_SOURCE;
    // A record is 38 bytes. 3 * 38 + 5 = 119 bytes hold three whole records, so the fourth, record
    // 3, starts at byte 114 and has 5 bytes.
    static constexpr CutShort kCutShort[] = {
        {37, "record 0 (byte 0): the file ends 37 bytes into it"},
        {3 * 38 + 5, "record 3 (byte 114): the file ends 5 bytes into it"},
    };

    static Translation Compile(const std::string& source, bool unchecked) {
        return test::Compile(source, unchecked);
    }
    static Translation Decompile(const std::vector<std::uint8_t>& file) {
        return test::Decompile(file);
    }
    static std::string Errors(const Translation& t) { return test::Messages(t, Severity::Error); }

    static std::vector<std::uint8_t> OddFile() {
        MenuList list;
        list.push_back(Entry(1, 3, "loose", 1));  // before the first title
        // A title's number packs two values: 1 | 2 << 8 is 0x0201, menu 1 in the low byte and the
        // remembered 2 in the high byte.
        MenuRecord title = Entry(0, 1 | 2 << 8, "Info", 1);
        title.column = 3;
        title.row = 1;
        title.hot_letter = 'I';
        title.hot_key_scan = 23;
        title.spare = {1, 2, 3, 0, 0, 9};
        list.push_back(title);
        MenuRecord long_text = Entry(1, 1, "About this program!!", 1);
        // The text has 20 characters; the length byte now claims five more, and that wrong length
        // has to come back as it is.
        long_text.text_length = 25;
        list.push_back(long_text);
        MenuRecord junk = Entry(1, 2, "Hidden", 0);
        // "Hidden" takes bytes 0 to 5, so both of these lie behind the text, where they are no
        // part of it but still part of the file.
        junk.text_bytes[7] = 'x';
        junk.text_bytes[19] = 0xFF;
        list.push_back(junk);
        MenuRecord seven = Entry(7, 0xFFFF, "seven", 3);
        seven.hot_key_char = 5;
        seven.hot_key_scan = 9;
        list.push_back(seven);
        // The explicit length 5 keeps the zero byte, at which a plain C string would end. The
        // quote and the backslash have a meaning of their own in a quoted TOML string.
        MenuRecord odd_title = Entry(0, 9, std::string("\x07\x00\x82\"\\", 5), 0);
        odd_title.column = 0xFFFF;
        list.push_back(odd_title);
        MenuRecord far = Entry(1, 4, "", 200);
        far.row = 4;
        far.column = 0;
        far.hot_letter = 'q';
        list.push_back(far);
        return WriteMenuFile(list);
    }

    // One file of 256 records, where record b fills its fields with values made from b.
    static Files EveryByteValueFiles() {
        MenuList list;
        for (int b = 0; b < 256; ++b) {
            // b * 257 puts b into both bytes of the number: 0x41 gives 0x4141, and 255 gives
            // 0xFFFF, the largest that fits.
            MenuRecord r =
                Entry(static_cast<std::uint8_t>(b), static_cast<std::uint16_t>(b * 257), "", 0);
            // The cast wraps past 255: with b = 250, byte 10 becomes 260 - 256 = 4.
            for (int k = 0; k < 20; ++k) r.text_bytes[k] = static_cast<std::uint8_t>(b + k);
            r.text_length = static_cast<std::uint8_t>(b);
            r.hot_letter = static_cast<std::uint8_t>(b);
            r.hot_key_char = static_cast<std::uint8_t>(b);
            // 255 - b never equals b, as 255 is odd, so mixing up the two key bytes would show in
            // every record.
            r.hot_key_scan = static_cast<std::uint8_t>(255 - b);
            r.position = static_cast<std::uint8_t>(b);
            r.column = r.row = static_cast<std::uint16_t>(b << 8 | b);
            list.push_back(r);
        }
        return {WriteMenuFile(list)};
    }

    static Files RandomFiles() {
        return test::RandomRecordFiles(0x9E3779B9, 200, 12, kMenuRecordSize);
    }
};

// Fields made here share area 1 and address 0x2E40 until the caller changes them; only page,
// number, label, row and scan code differ.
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
    r.char_set = SetOf(FieldKind::YesNo);
    // The cast keeps the low byte: number 1 gives 0xB1, but number 200 in OddFile gives 376 - 256
    // = 120, or 0x78.
    r.hot_key_scan = static_cast<std::uint8_t>(0xB0 + number);
    return r;
}

struct EditorCase {
    static constexpr const char* kName = "Editor";
    static constexpr const char* kShippedSource = ETACS_EDITOR_SOURCE;
    // A record is 76 bytes, so 3 * 76 + 5 = 233 bytes end 5 bytes into record 3, which starts at
    // byte 228.
    static constexpr CutShort kCutShort[] = {
        {75, "record 0 (byte 0): the file ends 75 bytes into it; a record is 76 bytes"},
        {3 * 76 + 5, "record 3 (byte 228): the file ends 5 bytes into it"},
    };

    static Translation Compile(const std::string& source, bool unchecked) {
        return test::CompileEditorText(source, unchecked);
    }
    static Translation Decompile(const std::vector<std::uint8_t>& file) {
        return test::DecompileEditorFile(file);
    }
    static std::string Errors(const Translation& t) {
        return test::EditorMessages(t, Severity::Error);
    }

    static std::vector<std::uint8_t> OddFile() {
        EditorList list;
        EditorRecord no_kind = Field(1, 1, "No kind");
        no_kind.char_set[3] = 0x81;
        list.push_back(no_kind);
        EditorRecord long_label = Field(1, 2, "Twenty characters!!!");
        // As in the menu's odd file, the label is 20 characters long and its length byte says 25.
        long_label.label_length = 25;
        long_label.spare_data = {1, 0, 0xFF, 0};
        long_label.spare_link = {0, 0, 0, 0, 0, 9};
        list.push_back(long_label);
        EditorRecord hidden = Field(2, 0, std::string("\x07\x00\x82\"\\", 5));
        hidden.row = 0;
        // The label ends after byte 4, so this byte lies outside it and must survive all the same.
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
        odd.char_set = SetOf(FieldKind::HexWord);
        odd.length = 3;
        list.push_back(odd);
        list.push_back(Field(0, 1, "Page none"));
        return WriteEditorFile(list);
    }

    static Files EveryByteValueFiles() {
        EditorList list;
        for (int b = 0; b < 256; ++b) {
            const auto v = static_cast<std::uint8_t>(b);
            EditorRecord r;
            r.hot_key_char = v;
            r.hot_key_scan = static_cast<std::uint8_t>(255 - b);
            // High and low byte always differ, so bytes written in the wrong order would show: b =
            // 1 gives 0x01FE.
            r.column = r.row = r.address = static_cast<std::uint16_t>(b << 8 | (255 - b));
            r.label_length = r.area = r.length = r.no_click = r.number = r.page = v;
            for (std::size_t k = 0; k < r.label_bytes.size(); ++k)
                r.label_bytes[k] = static_cast<std::uint8_t>(b + k);
            // 7 is odd, so b * 7 modulo 256 takes each value once as b runs from 0 to 255, and so
            // does every byte of the set.
            for (std::size_t k = 0; k < r.char_set.size(); ++k)
                r.char_set[k] = static_cast<std::uint8_t>(b * 7 + k);
            r.spare_data.fill(v);
            r.spare_link.fill(static_cast<std::uint8_t>(~b));
            list.push_back(r);
        }
        return {WriteEditorFile(list)};
    }

    static Files RandomFiles() {
        return test::RandomRecordFiles(0x2545F491, 200, 10, kEditorRecordSize);
    }
};

// Both generators of DataCase walk this list; a new data file kind goes untested here until it is
// added.
constexpr DataFileKind kDataKinds[] = {DataFileKind::Configuration, DataFileKind::Station,
                                       DataFileKind::Radio};

// Data files, in the shipped editor's fields. They have no rules of their
// own, so they take no part in the suite of the record kinds.
struct DataCase {
    static constexpr const char* kName = "Data";
    // The shipped-file test covers the configuration alone; station and radio files come in
    // through the two generators.
    static constexpr const char* kShippedSource = ETACS_CONFIGURATION_SOURCE;

    // The tests pass an unchecked flag to every kind. Data files have no rules to switch off, so
    // it is dropped here.
    static Translation Compile(const std::string& source, bool) {
        return test::CompileDataText(source);
    }
    static Translation Decompile(const std::vector<std::uint8_t>& file) {
        return test::DecompileDataFile(file);
    }
    static std::string Errors(const Translation& t) { return test::DataMessages(t); }

    // Each byte value at every place of every area, whatever the field
    // there shows it as.
    static Files EveryByteValueFiles() {
        Files files;
        for (DataFileKind kind : kDataKinds) {
            for (int b = 0; b < 256; ++b) {
                std::vector<std::uint8_t> file = WriteDataFile(DataContent{kind, {}, {}});
                // The identification stays as WriteDataFile wrote it. At a fixed place i, b + i
                // wraps through all 256 values over the 256 files: place 20 gets 20 to 255, then 0
                // to 19.
                for (std::size_t i = kIdentificationSize; i < file.size(); ++i)
                    file[i] = static_cast<std::uint8_t>(b + i);
                files.push_back(std::move(file));
            }
        }
        return files;
    }

    // With and without bytes after the data.
    static Files RandomFiles() {
        std::uint32_t state = 0x9E3779B9;
        Files files;
        for (DataFileKind kind : kDataKinds) {
            for (std::size_t trailing : {0, 1, 37})
                files.push_back(test::RandomDataFile(kind, state, trailing));
        }
        return files;
    }
};

// GoogleTest calls GetName for each type of a suite, so the tests are listed under Menu, Editor
// and Data instead of 0, 1 and 2.
struct KindName {
    template <typename Kind>
    static std::string GetName(int) {
        return Kind::kName;
    }
};

// Decompiles file, then compiles the source; both must succeed.
template <typename Kind>
std::vector<std::uint8_t> RoundTrip(const std::vector<std::uint8_t>& file,
                                    std::string* source = nullptr) {
    const Translation back = Kind::Decompile(file);
    // EXPECT and not ASSERT, here and below: a fatal assertion returns without a value, which a
    // function with a result can't do.
    EXPECT_EQ(Kind::Errors(back), "");
    if (source) *source = back.output;
    const Translation again = Kind::Compile(back.output, false);
    EXPECT_EQ(Kind::Errors(again), "") << back.output;
    return Bytes(again.output);
}

template <typename Kind>
class DefsRoundTrip : public ::testing::Test {};
using AllKinds = ::testing::Types<MenuCase, EditorCase, DataCase>;
// The tests reach a kind through TypeParam's static members alone, so a new case struct needs the
// same names and signatures as these.
TYPED_TEST_SUITE(DefsRoundTrip, AllKinds, KindName);

// Compares the two binary files, not the two sources, which may differ in layout.
TYPED_TEST(DefsRoundTrip, TheShippedFileDecompilesToASourceThatCompilesBack) {
    const Translation shipped =
        TypeParam::Compile(test::ReadText(TypeParam::kShippedSource), false);
    ASSERT_EQ(TypeParam::Errors(shipped), "");
    const std::vector<std::uint8_t> file = Bytes(shipped.output);
    const Translation source = TypeParam::Decompile(file);
    ASSERT_EQ(TypeParam::Errors(source), "");
    // The shipped file must keep every rule, so its source has no need of the flag.
    EXPECT_EQ(source.output.find("unchecked"), std::string::npos);
    EXPECT_EQ(Bytes(TypeParam::Compile(source.output, false).output), file);
}

TYPED_TEST(DefsRoundTrip, EveryByteValueSurvivesEveryField) {
    for (const auto& file : TypeParam::EveryByteValueFiles())
        EXPECT_EQ(RoundTrip<TypeParam>(file), file);
}

TYPED_TEST(DefsRoundTrip, RandomFilesComeBackByteForByte) {
    int round = 0;
    for (const auto& file : TypeParam::RandomFiles())
        EXPECT_EQ(RoundTrip<TypeParam>(file), file) << "round " << round++;
}

// The kinds of record files, which have rules a file may break.
template <typename Kind>
class DefsRecordRoundTrip : public ::testing::Test {};
using RecordKinds = ::testing::Types<MenuCase, EditorCase>;
// DataCase can't join this list: it has no OddFile and no kCutShort.
TYPED_TEST_SUITE(DefsRecordRoundTrip, RecordKinds, KindName);

TYPED_TEST(DefsRecordRoundTrip, AnOddFileComesBackByteForByte) {
    const std::vector<std::uint8_t> file = TypeParam::OddFile();
    std::string source;
    EXPECT_EQ(RoundTrip<TypeParam>(file, &source), file);
    // Only the source's own "unchecked = true" lets these rule breaks through.
    const std::size_t flag = source.find("unchecked = true\n");
    ASSERT_NE(flag, std::string::npos) << source;
    std::string checked = source;
    // 17 is the length of "unchecked = true" with its line end: 9 + 3 + 4 + 1. The two have to
    // change together.
    checked.erase(flag, 17);
    EXPECT_TRUE(HasErrors(TypeParam::Compile(checked, false).found));
    // The flag passed from outside must do just what the erased line did, down to the same bytes.
    EXPECT_EQ(Bytes(TypeParam::Compile(checked, true).output), file);
}

TYPED_TEST(DefsRecordRoundTrip, ARecordCutShortIsNamedWithItsOffset) {
    for (const CutShort& c : TypeParam::kCutShort) {
        const Translation t = TypeParam::Decompile(std::vector<std::uint8_t>(c.size, 0x41));
        // No partial source comes out, even where three whole records stand before the cut.
        EXPECT_TRUE(t.output.empty());
        EXPECT_NE(TypeParam::Errors(t).find(c.message), std::string::npos) << TypeParam::Errors(t);
    }
}

}  // namespace
}  // namespace etacs::defs
