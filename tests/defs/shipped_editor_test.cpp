// The editor pages the build ships, compiled from defs/editor.toml, as the
// program's loader and editor see them.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "DefsTestSupport.h"
#include "defs/EditorRecord.h"
#include "defs/FieldKind.h"

namespace etacs::defs {
namespace {

using test::Bytes;

// Compiles the editor source the build ships and holds its records against limits written out
// here: numbering, address ranges, places on the screen and click keys. Each test calls
// LoadedFields, which compiles the source afresh, cuts the file into records and reverses them,
// since the file holds the last field first. The tests share no changing state. An error or
// warning from the compiler fails whichever test is running.
std::string ShippedSource() {
    std::ifstream in(ETACS_EDITOR_SOURCE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Warnings fail as errors do: both message texts are joined, and the whole must be empty.
std::vector<std::uint8_t> ShippedFile() {
    const Translation t = test::CompileEditorText(ShippedSource());
    EXPECT_EQ(test::EditorMessages(t, Severity::Error) + test::EditorMessages(t, Severity::Warning),
              "");
    return Bytes(t.output);
}

// As the loader holds them: each record in front of those read before it.
std::vector<EditorRecord> LoadedFields() {
    const std::vector<std::uint8_t> file = ShippedFile();
    EXPECT_EQ(file.size() % kEditorRecordSize, 0u);
    std::vector<EditorRecord> fields;
    // The condition stops ahead of an incomplete last record, so first() always has a full record
    // to take.
    for (std::size_t at = 0; at + kEditorRecordSize <= file.size(); at += kEditorRecordSize) {
        const auto bytes = std::span(file).subspan(at).first<kEditorRecordSize>();
        fields.insert(fields.begin(), DecodeEditorRecord(bytes));
    }
    return fields;
}

// Both ends belong to the area: 0x2E40 to 0x2E8D is 78 bytes.
struct Area {
    long first;
    long last;
};

// The telephone bytes of each area the pages show.
const std::map<int, Area> kAreas = {
    {1, {0x2E40, 0x2E8D}}, {2, {0x271A, 0x27A3}}, {3, {0x271A, 0x27A3}},
    {4, {0x271A, 0x27A3}}, {5, {0x271A, 0x27A3}}, {6, {0x2F00, 0x2FA2}},
};

TEST(DefsShippedEditor, EveryPageHasItsFieldsNumberedInReadingOrder) {
    const std::vector<EditorRecord> fields = LoadedFields();
    ASSERT_FALSE(fields.empty());
    // The loaded list reads as the source is written.
    EXPECT_EQ(fields.front().Label(), "Country 1 on (A)");
    std::map<int, std::vector<const EditorRecord*>> pages;
    for (const EditorRecord& f : fields) {
        ASSERT_NE(f.row, 0) << f.Label();
        // These pointers lead into fields, which must not grow or shrink while pages is in use.
        pages[f.page].push_back(&f);
    }
    std::set<int> numbers;
    for (const auto& [page, on_page] : pages) numbers.insert(page);
    EXPECT_EQ(numbers, (std::set<int>{1, 2, 3, 4, 5, 6}));  // the items of menu 3
    for (const auto& [page, on_page] : pages) {
        std::vector<const EditorRecord*> by_place = on_page;
        // Sorts by row, then column: places (3, 40), (2, 10), (3, 5) become (2, 10), (3, 5), (3,
        // 40) and must carry the numbers 1, 2, 3, with no gap or repeat.
        std::stable_sort(by_place.begin(), by_place.end(), [](auto* a, auto* b) {
            return std::pair(a->row, a->column) < std::pair(b->row, b->column);
        });
        for (std::size_t k = 0; k < by_place.size(); ++k)
            EXPECT_EQ(by_place[k]->number, k + 1) << "page " << page << " " << by_place[k]->Label();
    }
}

TEST(DefsShippedEditor, FieldsFitTheirBytesAndTheScreen) {
    std::set<FieldKind> kinds;
    std::map<int, std::set<long>> covered;  // by area, on its page
    std::map<int, int> widest;
    for (const EditorRecord& f : LoadedFields()) {
        const auto kind = KindOf(f.char_set);
        // Fatal, as kind is dereferenced next and is empty for a set that fits no kind.
        ASSERT_TRUE(kind) << f.Label();
        kinds.insert(*kind);
        ASSERT_TRUE(kAreas.count(f.area)) << f.Label();
        const Area area = kAreas.at(f.area);
        // The last byte covered, itself included: two bytes from 0x2E8C end at 0x2E8D, still
        // inside area 1.
        const long last = f.address + static_cast<long>(BytesCovered(*kind, f.length)) - 1;
        EXPECT_GE(f.address, area.first) << f.Label();
        EXPECT_LE(last, area.last) << f.Label();
        // insert reports false for a byte already claimed, so no two fields of a page may overlap
        // in one area. The same byte may appear on another page, as the key holds both: page 2,
        // area 3 is 515.
        for (long b = f.address; b <= last; ++b)
            EXPECT_TRUE(covered[f.page * 256 + f.area].insert(b).second) << f.Label() << " " << b;
        EXPECT_LE(f.label_length, kLabelMax);
        EXPECT_LE(f.row, 23) << f.Label();
        widest[f.page] =
            std::max(widest[f.page], static_cast<int>(f.column + f.Label().size() + f.length));
    }
    // Each kind must be in use on some page; a new FieldKind without a shipped field fails here.
    EXPECT_EQ(kinds.size(), kFieldKindCount);
    for (const auto& [page, width] : widest) EXPECT_LE(width, 74) << "page " << page;
}

TEST(DefsShippedEditor, ClickKeysAreUniqueAndNeverTyped) {
    std::set<std::tuple<int, int, int>> keys;
    for (const EditorRecord& f : LoadedFields()) {
        EXPECT_EQ(f.no_click, 0) << f.Label();
        // No keyboard gives an extended code past 0xA6.
        EXPECT_EQ(f.hot_key_char, 0) << f.Label();
        EXPECT_GT(f.hot_key_scan, 0xA6) << f.Label();
        // The page is part of the key, so two pages may use the same scan code but one page may
        // not use it twice.
        EXPECT_TRUE(keys.emplace(f.page, f.hot_key_char, f.hot_key_scan).second) << f.Label();
    }
}

TEST(DefsShippedEditor, TheFourCountryPagesAreAlike) {
    std::map<int, std::vector<EditorRecord>> pages;
    // Takes a copy, since page and area are overwritten below.
    for (EditorRecord f : LoadedFields()) {
        if (f.page < 2 || f.page > 5) continue;
        EXPECT_EQ(f.area, f.page) << "page " << int{f.page} << " shows country record "
                                  << f.page - 2;
        const int page = f.page;
        // Cleared so that the comparison at the end sees only what should be alike, in the same
        // order; the page number is saved first.
        f.page = f.area = 0;
        pages[page].push_back(f);
    }
    // Without this, operator[] below would make empty lists for missing pages, and those would
    // compare equal.
    ASSERT_EQ(pages.size(), 4u);
    for (int page = 3; page <= 5; ++page) EXPECT_EQ(pages[page], pages[2]) << "page " << page;
}

}  // namespace
}  // namespace etacs::defs
