// The service exchanges called directly, in virtual time, with the
// simulated telephone on COM1: the compare's rules for each area, the
// progress mark in the boxes, and the ESN's characters.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "SimAppFixture.h"

namespace etacs::app {
namespace {

using testing::kMs;

class ExchangeTest : public testing::SimAppTest {
protected:
    ExchangeTest() {
        // The shipped pages, which name what differs.
        EXPECT_EQ(app->LoadMenuDefinition(ETACS_SHIPPED_MENU), "");
        EXPECT_EQ(app->LoadEditorDefinition(ETACS_SHIPPED_EDITOR), "");
        // The image as the telephone holds it, as after a read.
        app->Image.CustomerData = memory.customer;
        for (std::size_t k = 0; k < 4; ++k) app->Image.CountryData[k] = memory.country[k];
        app->Image.RadioParameters = memory.radio;
    }
    struct CompareSeen {
        std::string box;     // the screen when the box asks for a key
        std::string window;  // the differences window's, blanks run together; empty: none
    };
    // The compare's box as it stands when it asks for a key, and the window
    // of differences after it; the watcher answers both.
    CompareSeen CompareScreens(defs::AreaSet areas) {
        CompareSeen seen;
        look = [&] {
            const std::string screen = Screen();
            if (seen.box.empty() && screen.find("Press Any Key") != std::string::npos) {
                seen.box = screen;
                pc.Keys().Push(' ');
            }
            if (seen.window.empty() && screen.find(" DIFFERENCES ") != std::string::npos) {
                for (char c : screen)
                    if (c != ' ' || seen.window.empty() || seen.window.back() != ' ')
                        seen.window += c;
                pc.Keys().Push(27);
            }
        };
        app->CompareWithTelephone(areas);
        look = nullptr;
        return seen;
    }
};

std::string Hex(std::uint8_t byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// Each area as the compare sees it: its line in the box, and for an area
// that failed the window's row that says why.
TEST_F(ExchangeTest, TheCompareLooksAtWhatEachAreaMeans) {
    using Change = std::function<void(defs::DataImage&, sim::Memory&)>;
    struct Case {
        const char* what;
        defs::AreaSet areas;
        Change change;
        const char* line;
        std::string row;  // in the window, blanks run together; empty: no window
    };
    const defs::AreaSet both{defs::CustomerArea, defs::CountryArea};
    const sim::Memory& m = memory;
    const Case cases[] = {
        {"as read", both, [](defs::DataImage&, sim::Memory&) {}, "Country Data match", ""},
        {"as read", both, [](defs::DataImage&, sim::Memory&) {}, "Customer Data match", ""},
        {"the last customer byte", both,
         [](defs::DataImage& i, sim::Memory&) { i.CustomerData[77] ^= 1; }, "Customer Data failed",
         " Customer data offset 77 " + Hex(m.customer[77] ^ 1) + " " + Hex(m.customer[77]) + " "},
        {"a record's number only", both,
         [](defs::DataImage& i, sim::Memory&) { i.CountryData[1][0] = 3; }, "Country Data match",
         ""},
        {"a record not in use", both,
         [](defs::DataImage& i, sim::Memory&) { i.CountryData[2][5] ^= 1; }, "Country Data match",
         ""},
        {"the last byte of a record in use", both,
         [](defs::DataImage& i, sim::Memory&) { i.CountryData[1][137] ^= 1; },
         "Country Data failed",
         " Country data 2 offset 137 " + Hex(m.country[1][137] ^ 1) + " " + Hex(m.country[1][137]) +
             " "},
        // The telephone marks no record in use and sends none.
        {"no record sent, one in use in the image",
         {defs::CountryArea},
         [](defs::DataImage&, sim::Memory& m) { m.customer.fill(0); },
         "Country Data failed",
         " Country data 1 the record in use none sent "},
        {"no record sent, none in use in the image",
         {defs::CountryArea},
         [](defs::DataImage& i, sim::Memory& m) {
             m.customer.fill(0);
             i.CustomerData.fill(0);
         },
         "Country Data failed",
         " Country data the records none in use none sent "},
        {"radio as read",
         {defs::RadioArea},
         [](defs::DataImage&, sim::Memory&) {},
         "Radio Data match",
         ""},
        {"radio byte 162",
         {defs::RadioArea},
         [](defs::DataImage& i, sim::Memory&) { i.RadioParameters[162] ^= 0x80; },
         "Radio Data failed",
         " Radio parameters offset 162 " + Hex(m.radio[162] ^ 0x80) + " " + Hex(m.radio[162]) +
             " "},
        {"a radio field",
         {defs::RadioArea},
         [](defs::DataImage& i, sim::Memory&) { i.RadioParameters[0] = 0x5A; },
         "Radio Data failed",
         " Radio parameters Power level 0 5A " + Hex(m.radio[0]) + " "},
    };
    const defs::DataImage read = app->Image;
    const sim::Memory telephone = memory;
    for (const Case& c : cases) {
        app->Image = read;
        line->Phone().Mem() = telephone;
        c.change(app->Image, line->Phone().Mem());
        const defs::DataImage before = app->Image;
        const sim::Memory telephone_before = line->Phone().Mem();
        const CompareSeen seen = CompareScreens(c.areas);
        EXPECT_NE(seen.box.find(c.line), std::string::npos) << c.what << "\n" << seen.box;
        if (c.row.empty())
            EXPECT_EQ(seen.window, "") << c.what;
        else
            EXPECT_NE(seen.window.find(c.row), std::string::npos) << c.what << "\n" << seen.window;
        EXPECT_EQ(app->Image.CustomerData, before.CustomerData) << c.what;
        EXPECT_EQ(app->Image.CountryData, before.CountryData) << c.what;
        EXPECT_EQ(line->Phone().Mem(), telephone_before)
            << c.what << ": the compare changed the telephone";
        EXPECT_EQ(display.OpenWindowCount(), 0u);
    }
}

// While frames move, row 3 of the box shows how far the area has got;
// the cursor stays behind "Please wait... ".
TEST_F(ExchangeTest, TheProgressBoxesShowHowFarEachAreaHasGot) {
    struct Seen {
        std::set<std::string> marks;
        bool cursor_moved = false;
    };
    auto watch_box = [&](Seen& seen, ui::Dialog which, int rest_row) {
        look = [&seen, which, rest_row, this] {
            const ui::FrameWindow& box = dialogs[which];
            if (display.OpenWindowCount() != 1) return;  // the confirmation, or none
            std::string row;
            for (int col = box.Left; col < box.Left + 25; ++col)
                row.push_back(static_cast<char>(pc.Screen().GetCell(col, box.Top + 2).ch));
            if (row.find('%') == std::string::npos) return;
            seen.marks.insert(row);
            const int col = pc.Screen().CursorColumn() - box.Left + 1;
            const int r = pc.Screen().CursorRow() - box.Top + 1;
            if (col != 16 || r != rest_row) seen.cursor_moved = true;
        };
    };
    Seen writing;
    watch_box(writing, ui::Dialog::WriteProgress, 4);
    bool confirmed = false;
    auto old = look;
    look = [&, old] {
        if (!confirmed && Screen().find("Are you sure") != std::string::npos) {
            confirmed = true;
            pc.Keys().Push('y');
        }
        old();
    };
    app->ProgramTelephone({defs::CustomerArea, defs::CountryArea});
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(writing.cursor_moved);
    // Empty, half a record, whole: each country record goes in two frames.
    const std::string empty = std::string(20, '\xB0') + "   0%";
    const std::string half = std::string(10, '\xDB') + std::string(10, '\xB0') + "  50%";
    const std::string full = std::string(20, '\xDB') + " 100%";
    EXPECT_TRUE(writing.marks.count(empty)) << "no empty bar";
    EXPECT_TRUE(writing.marks.count(half)) << "no half bar";
    // The box closes as soon as the last frame is acknowledged, with test
    // mode still to be left: no look finds the full bar standing.
    EXPECT_FALSE(writing.marks.count(full)) << "the box waited after the last frame";

    Seen reading;
    watch_box(reading, ui::Dialog::ReadProgress, 4);
    app->ReadTelephone({defs::CustomerArea, defs::CountryArea});
    EXPECT_FALSE(reading.cursor_moved);
    EXPECT_TRUE(reading.marks.count(full));
    // Two records in use, four frames: a quarter of the country data.
    EXPECT_TRUE(reading.marks.count(std::string(5, '\xDB') + std::string(15, '\xB0') + "  25%"));

    // 199 records: the bar fills record by record.
    Seen clearing;
    watch_box(clearing, ui::Dialog::ShortNumberProgress, 4);
    confirmed = false;
    auto clearing_look = look;
    look = [&, clearing_look] {
        if (!confirmed && Screen().find("Are you sure") != std::string::npos) {
            confirmed = true;
            pc.Keys().Push('y');
        }
        clearing_look();
    };
    app->WriteShortNumbers(true);
    EXPECT_TRUE(confirmed);
    EXPECT_FALSE(clearing.cursor_moved);
    EXPECT_TRUE(clearing.marks.count(half));
    EXPECT_FALSE(clearing.marks.count(full)) << "the box waited after the last frame";
    EXPECT_GT(clearing.marks.size(), 20u) << "the bar moved in few steps";
    EXPECT_TRUE(line->Phone().Mem().short_numbers.empty());
}

TEST(EsnCharacters, HalvesOfBytes) {
    const std::string hex = "0123456789ABCDEF";
    for (std::uint8_t v = 0; v < 16; ++v) EXPECT_EQ(EsnHexDigit(v), hex[v]);
    EXPECT_EQ(EsnHexDigit(16), '?');
    EXPECT_EQ(EsnHexDigit(255), '?');
}

TEST(EsnForms, AgreeOnlyWhenTheDigitsAreTheBytesNumber) {
    using Digits = std::vector<std::uint8_t>;
    const std::array<std::uint8_t, 4> esn = {0x8A, 0x12, 0x3B, 0xC4};  // 138, 1194948
    const struct {
        const char* what;
        Digits digits;
        bool agree;
    } cases[] = {
        {"the same number", {1, 3, 8, 0, 1, 1, 9, 4, 9, 4, 8}, true},
        {"one digit off", {1, 3, 8, 0, 1, 1, 9, 4, 9, 4, 7}, false},
        {"shifted by one", {0, 1, 3, 8, 0, 1, 1, 9, 4, 9, 4}, false},
        {"a digit above 9", {1, 3, 8, 0, 1, 1, 9, 4, 9, 4, 18}, false},
        {"ten digits", {1, 3, 8, 0, 1, 1, 9, 4, 9, 4}, false},
        {"the first byte's digits wrong", {2, 3, 8, 0, 1, 1, 9, 4, 9, 4, 8}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(EsnFormsAgree(c.digits, esn), c.agree) << c.what;
    // The largest ESN: 255 and 16777215.
    EXPECT_TRUE(EsnFormsAgree({2, 5, 5, 1, 6, 7, 7, 7, 2, 1, 5}, {0xFF, 0xFF, 0xFF, 0xFF}));
}

}  // namespace
}  // namespace etacs::app
