// Menu files that keep the rules loosely: a hidden item whose followers
// keep their places, two entries with one hot letter, an item that fills
// its box, a title without a shortcut, an item without a hot letter. The
// program loads them, and its menus work with them as they always do. Each
// case is the shipped menu with one change.

#include <functional>
#include <string_view>

#include "E2eFixture.h"
#include "defs/MenuList.h"

namespace etacs::e2e {
namespace {

class OddMenuTest : public E2eTest {
protected:
    using Step = std::pair<std::string, std::function<void()>>;
    struct Scenario {
        const char* what;
        std::vector<Step> steps;
    };

    // The shipped menu, its entries in list order changed by change.
    void PutMenu(const std::function<void(defs::MenuList&)>& change) {
        defs::MenuList list = defs::ReadMenuFile(ShippedFile("TYPEQ7R2.MNU")).list;
        change(list);
        PutInWork("TYPEQ7R2.MNU", defs::WriteMenuFile(list));
    }
    // The entry whose text starts so.
    static defs::MenuRecord& Entry(defs::MenuList& list, std::string_view text) {
        for (defs::MenuRecord& r : list)
            if (r.Text().rfind(text, 0) == 0) return r;
        ADD_FAILURE() << "no entry " << text;
        return list.front();
    }
    // Starts the program on the changed files and runs the steps, each when
    // its text shows; the last one ends it.
    void Run(const Scenario& scenario) {
        Start({"/c1"});
        for (const auto& [text, action] : scenario.steps) script->When(text, action);
        EXPECT_EQ(RunProgram(), 0) << scenario.what;
    }
    // Characters of screen row (1-based), columns from..to (1-based).
    std::string Cells(int row, int from, int to) {
        std::string s;
        for (int c = from; c <= to; ++c)
            s.push_back(static_cast<char>(pc->Screen().GetCell(c - 1, row - 1).ch));
        return s;
    }
    std::uint8_t Attr(int column, int row) {
        return pc->Screen().GetCell(column - 1, row - 1).attr;
    }
};

// The Short numbers menu's box: the title at column 29, so the frame spans
// columns 28 to 49 from row 2 down, a row for each shown item.
constexpr int kBoxLeft = 28;
constexpr int kBoxRight = 49;

std::string Framed(const std::string& text) {
    return "\xB3" + text + std::string(20 - text.size(), ' ') + "\xB3";
}
const std::string kBoxTop = "\xDA" + std::string(20, '\xC4') + "\xBF";
const std::string kBoxBottom = "\xC0" + std::string(20, '\xC4') + "\xD9";

// "Read to file" hidden: "Write from file" and "Clear all" keep positions
// 2 and 3, and are drawn at 1 and 2; every way to an item reaches the one
// it names.
TEST_F(OddMenuTest, AHiddenItemsFollowersKeepTheirPositionsAndMoveUp) {
    PutMenu([](defs::MenuList& list) { Entry(list, "Read to file").position = 0; });
    std::vector<std::string> boxes;
    const auto see_box = [&] {
        std::string box;
        for (int row = 2; row <= 5; ++row) box += Cells(row, kBoxLeft, kBoxRight) + "\n";
        boxes.push_back(box);
    };
    // Steps that end in the item chosen: its question comes, and N cancels.
    const auto chosen = [this](std::vector<Step> steps) {
        steps.push_back({"Clear Short Numbers!", [this] { Keys("n"); }});
        steps.push_back({"CUSTOMER DATA", [this] { AltKey('X'); }});
        return steps;
    };
    // Steps in the menu's box, opened from the Edit menu's.
    const auto in_box = [&](std::vector<Step> steps) {
        steps.insert(steps.begin(), {{"CUSTOMER DATA", [this] { Key(kEsc); }},
                                     {"Radio parameters", [this] { Key(0, scan::Right); }}});
        return chosen(steps);
    };
    const Scenario cases[] = {
        {"Down and Enter in its box", in_box({{"Write from file",
                                               [&] {
                                                   see_box();
                                                   Key(0, scan::Down);
                                                   Key(kEnter);
                                               }}})},
        {"its hot letter in its box", in_box({{"Write from file",
                                               [&] {
                                                   see_box();
                                                   Keys("c");
                                               }}})},
        {"a click on its row, then Enter", in_box({{"Write from file", [this] { Press(35, 4); }},
                                                   {"Write from file",
                                                    [&] {
                                                        Release();
                                                        see_box();
                                                        Key(kEnter);
                                                    }}})},
        // The file's position 3 chooses it before the box was ever drawn.
        {"its shortcut in the menu bar", chosen({{"CUSTOMER DATA", [this] { Key(kEsc); }},
                                                 {"Radio parameters", [this] { AltKey('C'); }}})},
        {"its shortcut in the editor", chosen({{"CUSTOMER DATA", [this] { AltKey('C'); }}})},
    };
    const std::string drawn = kBoxTop + "\n" + Framed("Write from file") + "\n" +
                              Framed("Clear all     Alt+C") + "\n" + kBoxBottom + "\n";
    for (const auto& c : cases) {
        boxes.clear();
        Run(c);
        for (const std::string& box : boxes) EXPECT_EQ(box, drawn) << c.what;
    }
}

TEST_F(OddMenuTest, OfTwoEntriesWithOneHotLetterTheFirstInTheListWins) {
    const struct {
        void (*change)(defs::MenuList&);
        Scenario scenario;
    } cases[] = {
        {[](defs::MenuList& list) {
             Entry(list, "Read to file").hot_letter = 'A';
             Entry(list, "Clear all").hot_letter = 'A';
         },
         {"two items of a menu, both with A",
          {{"CUSTOMER DATA", [this] { AltKey('S'); }},
           {"Write from file", [this] { Keys("a"); }},
           {"Name for short number save", [this] { Key(kEsc); }},
           {"CUSTOMER DATA", [this] { AltKey('X'); }}}}},
        {[](defs::MenuList& list) { Entry(list, "Port/Test").hot_letter = 'T'; },
         {"two titles, both with T",
          {{"CUSTOMER DATA", [this] { Key(kEsc); }},
           {"Radio parameters", [this] { Key(kEsc); }},  // the bar alone: letters pick titles
           {"Edit", [this] { Keys("t"); }},
           {"Read telephone", [this] { AltKey('X'); }}}}},
    };
    for (const auto& c : cases) {
        PutMenu(c.change);
        Run(c.scenario);
    }
}

// A text of 20 characters fills the box's interior up to the frame: the
// last character stands in the last column, and neither the row below nor
// the box scrolls, whether the item is drawn plain or highlighted.
TEST_F(OddMenuTest, AnItemThatFillsItsBoxLeavesTheBoxAsItIs) {
    const struct {
        const char* what;
        const char* item;
        std::string text;
    } cases[] = {
        {"the top item", "Read to file", "Read to file   Alt+R"},
        {"the bottom item", "Clear all", "Clear all      Alt+C"},
    };
    for (const auto& c : cases) {
        PutMenu([&](defs::MenuList& list) { Entry(list, c.item).SetText(c.text); });
        std::vector<std::string> lines = {
            kBoxTop,
            Framed("Read to file  Alt+R"),
            Framed("Write from file"),
            Framed("Clear all     Alt+C"),
            kBoxBottom,
        };
        lines[c.item[0] == 'R' ? 1 : 3] = Framed(c.text);
        std::vector<std::vector<std::string>> seen;
        const auto see = [&] {
            seen.emplace_back();
            for (int row = 2; row <= 6; ++row)
                seen.back().push_back(Cells(row, kBoxLeft, kBoxRight));
        };
        std::uint8_t last_cell_highlighted = 0;
        Run({c.what,
             {{"CUSTOMER DATA", [&] { AltKey('S'); }},
              {"Write from file",
               [&] {
                   see();
                   // The highlight onto the bottom item and back to the top one:
                   // each step draws the row left and the row reached.
                   Key(0, scan::Down);
                   Key(0, scan::Down);
               }},
              {"Write from file",
               [&] {
                   see();
                   last_cell_highlighted = Attr(kBoxRight - 1, 5);
                   Key(0, scan::Up);
                   Key(0, scan::Up);
               }},
              {"Write from file", [&] {
                   see();
                   AltKey('X');
               }}}});
        for (const auto& box : seen) EXPECT_EQ(box, lines) << c.what;
        EXPECT_EQ(last_cell_highlighted, 0x07) << c.what;  // light grey on black
    }
}

// A click on a title reports its shortcut; one without reports no key,
// which the menus take for the first shown entry without a shortcut: this
// title, as no entry before it lacks one.
TEST_F(OddMenuTest, ATitleWithoutAShortcutOpensByItsClickAndItsLetter) {
    PutMenu([](defs::MenuList& list) {
        defs::MenuRecord& title = Entry(list, "Port/Test");
        title.hot_key_char = 0;
        title.hot_key_scan = 0;
    });
    const auto choose = [this] {
        Release();
        Key(kEnter);
    };
    const auto quit = [this] { AltKey('X'); };
    const Scenario cases[] = {
        {"a click on it in the menu bar",
         {{"CUSTOMER DATA", [this] { Key(kEsc); }},
          {"Radio parameters", [this] { Press(47, 1); }},
          {"Select COM port", choose},
          {"SELECT COM PORT", [this] { Key(kEsc); }},
          {"CUSTOMER DATA", quit}}},
        {"a click on it in the editor",
         {{"CUSTOMER DATA", [this] { Press(47, 1); }},
          {"Select COM port", choose},
          {"SELECT COM PORT", [this] { Key(kEsc); }},
          {"CUSTOMER DATA", quit}}},
        {"its hot letter",
         {{"CUSTOMER DATA", [this] { Key(kEsc); }},
          {"Radio parameters", [this] { Key(kEsc); }},
          {"Edit", [this] { Keys("p"); }},
          {"Select COM port", quit}}},
    };
    for (const auto& c : cases) Run(c);
}

// No letter chooses an item without a hot letter, and none of its letters
// is drawn as one; a click on it reports no key, which the menus take for
// the first item of the open box without a hot letter: this one.
TEST_F(OddMenuTest, AnItemWithoutAHotLetterIsChosenByAClick) {
    PutMenu([](defs::MenuList& list) { Entry(list, "Select COM port").hot_letter = 0; });
    std::vector<std::uint8_t> attrs;
    Look chosen_by_letter;
    Run({"a click",
         {{"CUSTOMER DATA", [this] { AltKey('P'); }},
          {"Select COM port",
           [this] {
               Key(0, scan::Down);  // the item drawn plain
               Keys("s");
           }},
          {"Handset window",
           [&] {
               for (int column = 45; column < 45 + 15; ++column) attrs.push_back(Attr(column, 3));
               chosen_by_letter = Shown("SELECT COM PORT");
               Press(50, 3);
           }},
          {"Select COM port",
           [this] {
               Release();
               Key(kEnter);
           }},
          {"SELECT COM PORT", [this] { Key(kEsc); }},
          {"CUSTOMER DATA", [this] { AltKey('X'); }}}});
    EXPECT_FALSE(chosen_by_letter);
    // Box text black on cyan, the hot letters red on cyan.
    EXPECT_EQ(attrs, std::vector<std::uint8_t>(15, 0x30));
}

}  // namespace
}  // namespace etacs::e2e
