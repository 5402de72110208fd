// The rules a compile checks: each broken one is reported for the entry
// that breaks it, and only an unchecked compile lets a rule break through.

#include <gtest/gtest.h>

#include <algorithm>

#include "BaseSources.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

// Menu 2 reads the telephone and saves a file before its exit entry.
const std::string kBase = std::string(test::kInfoMenu) + std::string(test::kTelephoneTitle) +
                          R"(  [[menu.item]]
  number = 1
  text = "Read telephone"
  hot_letter = "R"
  shortcut = "F2"

  [[menu.item]]
  number = 2
  text = "Save data file"
  hot_letter = "S"
  shortcut = "F3"

)" + std::string(test::kQuitItem);

// Changes one piece of the base at a time, so that a finding can be put down to that change.
std::string Edited(const std::string& from, const std::string& to) {
    return test::Edited(kBase, from, to);
}

TEST(DefsRules, TheBaseIsValid) {
    // Asks for errors only; warnings about the base would not fail here.
    EXPECT_EQ(test::Messages(test::Compile(kBase), Severity::Error), "");
}

using test::Broken;

// The last value tells whether an unchecked compile lets the case through; false stands for
// sources that give no usable record, such as a key name that does not exist. In where, an item is
// counted by its place in the menu, not by its number, so the quit item is item 3 with number 10.
// Some numbers: "Telephone" has 9 letters, so from column 75 it ends at 83. "Save data file today"
// has 20 characters, so from column 2 of its box it ends at 21.
const Broken kBroken[] = {
    {"column = 10", "column = 10\nnumber = 3", "menu 2 (\"Telephone\")", "has menu number 3", true},
    {"shortcut = \"F1\"", "shortcut = \"F1\"\n  hidden = true", "menu 1 (\"Info\")",
     "no shown item", true},
    {"number = 2", "number = 1", "menu 2 item 2 (\"Save data file\")", "item number 1, as has",
     true},
    {"number = 2", "number = 0", "menu 2 item 2", "item number 0", true},
    {"shortcut = \"F3\"", "shortcut = \"F2\"", ":25: menu 2 item 2 (\"Save data file\")",
     "as has menu 2 item 1", true},
    {"\"Save data file\"", "\"Save data file, today\"", "menu 2 item 2", "21 characters", false},
    {"\"Save data file\"", "\"Save 5 €\"", "menu 2 item 2", "(U+20AC) has no code page 437", false},
    {"hot_letter = \"S\"", "hot_letter = \"s\"", "menu 2 item 2", "makes \"S\" of it", true},
    {"text = \"About\"\n  hot_letter = \"A\"", "text = \"Ærlig\"\n  hot_letter = \"Æ\"",
     "menu 1 item 1", "makes \"Ä\" of it", true},
    {"column = 10", "column = 75", "menu 2 (\"Telephone\")", "ends at column 83", true},
    {"column = 10", "column = 5", "menu 2 (\"Telephone\")", "overlaps menu 1 (\"Info\")", true},
    {"column = 3", "column = 1", "menu 1 (\"Info\")", "starts at column 1", true},
    {"column = 10", "column = 10\nrow = 23", "menu 2", "reaches row 28", true},
    {"column = 10", "column = 70", "menu 2 item 2", "the box is 10 columns wide", true},
    {"\"Save data file\"", "\"Save data file today\"\n  column = 2", "menu 2 item 2",
     "ends at column 21 of its box; the box is 20 columns wide", true},
    {"column = 10", "column = 10\nhidden = true", "menu 2", "is hidden", true},
    {"number = 10", "number = 10\n  hidden = true", "menu.toml:13: menu 2 (\"Telephone\")",
     "has no shown item 10, with which the program would end the program", true},
    {"shortcut = \"F3\"", "shortcut = \"Enter\"", "menu 2 item 2", "the menu itself moves with",
     true},
    {"shortcut = \"F3\"", "shortcut = \"r\"", "menu 2 item 2", "hot letter of menu 2 item 1", true},
    {"number = 2", "number = 2\n  kind = 7", "menu 2 item 2", "has kind 7", true},
    {"\"Save data file\"", "\"Save\\u0007\"", "menu 2 item 2", "the bell", true},
    {"number = 2", "number = 2\n  raw_length = 25", "menu 2 item 2", "text length of 25", true},
    {"[[menu]]", "[[leading_item]]\nnumber = 1\ntext = \"x\"\n\n[[menu]]",
     "item 1 before the first menu", "before the first title", true},
    {"column = 3", "column = -1", ":3: menu 1", "\"column\" must be a whole number", false},
    {"shortcut = \"F3\"", "shortcut = \"Alt+1\"", "menu 2 item 2", "names no key", false},
    {"hot_letter = \"S\"", "hotletter = \"S\"", "menu 2 item 2", "unknown key \"hotletter\"",
     false},
    {"number = 2", "number = 2\n  hidden = true\n  position = 2", "menu 2 item 2",
     "hidden entry has position 0", false},
    {"number = 2\n", "", "menu 2 item 2", "has no \"number\"", false},
    {"[[menu]]\ntitle = \"Info\"", "[[menu]\ntitle = \"Info\"", "menu.toml:1: ", "", false},
};

TEST(DefsRules, EachBrokenRuleNamesItsEntry) {
    for (const Broken& c : kBroken) {
        const std::string source = Edited(c.from, c.to);
        const std::string errors = test::Messages(test::Compile(source), Severity::Error);
        // Place and reason are searched for in all the messages together, so they need not stand
        // in the same one.
        EXPECT_NE(errors.find(c.where), std::string::npos) << c.to << "\n" << errors;
        EXPECT_NE(errors.find(c.what), std::string::npos) << c.to << "\n" << errors;
        const Translation unchecked = test::Compile(source, true);
        // Exactly the cases that break a rule must come through the unchecked compile without
        // errors and with output; the rest must fail again and write nothing.
        EXPECT_EQ(HasErrors(unchecked.found), !c.rule) << c.to;
        EXPECT_EQ(unchecked.output.empty(), !c.rule) << c.to;
    }
}

TEST(DefsRules, AnEmptySourceHasNoMenu) {
    EXPECT_NE(test::Messages(test::Compile(""), Severity::Error).find("there is no menu"),
              std::string::npos);
    // The source itself can ask for an unchecked compile, without the argument the other tests
    // pass. With no menu there are no records, so the output is empty here without any error.
    const Translation unchecked = test::Compile("unchecked = true\n");
    EXPECT_FALSE(HasErrors(unchecked.found));
    EXPECT_EQ(unchecked.output, "");
}

// Of the operations the program has, only the exit entry is one a file
// cannot do without: the terminal is raw, and Ctrl+C is a key like others.
TEST(DefsRules, WithoutMenuTwoThereIsNoWayOut) {
    const std::string base = kBase;
    // Cuts the base just before menu 2, which leaves menu 1 as it was.
    const Translation t = test::Compile(base.substr(0, base.find("[[menu]]\ntitle = \"Telephone")));
    // Compares the whole text, so this must be the only error. It names no line, as there is no
    // entry to point at.
    EXPECT_EQ(test::Messages(t, Severity::Error),
              "menu.toml: there is no menu 2; the program has it for the telephone and file "
              "operations\n");
    // A missing menu 3 is only a warning, unlike the missing menu 2.
    EXPECT_NE(test::Messages(t, Severity::Warning).find("there is no menu 3"), std::string::npos);
}

// The program refuses a larger file before it reads a record, so a compile
// never writes one: hidden items cost no room on the screen, but bytes.
TEST(DefsRules, AFileThatWouldBeTooLargeIsRefused) {
    std::string source = kBase;
    // The base has 6 records, two titles and four items, so 1800 more make 1806; at 38 bytes each
    // that is 68628. The limit of 65536 is passed from 1725 records on. All the added items can
    // have number 3 because they are hidden.
    for (int i = 0; i < 1800; ++i)
        source += "  [[menu.item]]\n  number = 3\n  text = \"x\"\n  hidden = true\n";
    EXPECT_NE(test::Messages(test::Compile(source), Severity::Error)
                  .find("menu.toml: there are 1806 records, 68628 bytes; the program refuses a "
                        "definition file of more than 65536"),
              std::string::npos);
}

// A hidden item's length byte past 20 stops a compile but not the program,
// which reads 20 characters at most and never shows the item.
TEST(DefsRules, ATextLengthPastTwentyIsAnErrorOfStyle) {
    // The item is hidden as well, so that only its length byte is at issue and not a text shown on
    // the screen.
    const Translation t =
        test::Compile(Edited("number = 2", "number = 2\n  hidden = true\n  raw_length = 25"));
    EXPECT_TRUE(HasErrors(t.found));
    // None of the findings may be one the program refuses, though the line above needs at least
    // one error.
    EXPECT_FALSE(std::any_of(t.found.begin(), t.found.end(), ProgramRefuses));
}

// The items of menu 2 from the second on, for changes to them together.
constexpr const char* kSaveAndQuit = R"(  number = 2
  text = "Save data file"
  hot_letter = "S"
  shortcut = "F3"

  [[menu.item]]
  number = 10
)";

TEST(DefsRules, DoubtfulButWorkingEntriesAreWarnings) {
    // Both prefixes name an item by its place in the menu, so the quit item is item 3 although its
    // number is 10.
    const std::string save = "menu 2 item 2 (\"Save data file\"): ";
    const std::string quit = "menu 2 item 3 (\"Quit program\"): ";
    // Save data file hidden: Quit program follows it at the position the
    // file gives.
    const std::string hidden_save =
        "  number = 2\n  hidden = true" + std::string(kSaveAndQuit).substr(12);
    // kSaveAndQuit ends inside the quit item, so a position added at its end belongs to that item.
    // In the first case it is 3 while only two items are shown, so the program would draw it at 2.
    // In the second it is 2, which "Save data file" has already. Where a hot letter is used twice,
    // the warning goes to the later entry. The last case expects an empty text, which any message
    // contains, so it tests only that there is no error.
    const struct {
        std::string from;
        std::string to;
        std::string what;
    } cases[] = {
        {kSaveAndQuit, hidden_save + "  position = 3\n",
         "menu.toml:32: warning: " + quit +
             "is at position 3; the program draws it at 2, numbering the shown items"},
        {kSaveAndQuit, std::string(kSaveAndQuit) + "  position = 2\n",
         "warning: " + quit +
             "is at position 2, as is menu 2 item 2 (\"Save data file\"); until the program "
             "first draws the menu, this item's shortcut in the menu bar chooses that one"},
        {"hot_letter = \"S\"", "hot_letter = \"R\"",
         save + "has hot letter \"R\", as has menu 2 item 1 (\"Read telephone\"), which takes the "
                "key first"},
        {"hot_letter = \"S\"", "hot_letter = \"T\"",
         save + "has hot letter \"T\", as has menu 2 (\"Telephone\"), which takes the key first"},
        {"hot_letter = \"T\"", "hot_letter = \"I\"",
         "menu 2 (\"Telephone\"): has hot letter \"I\", as has menu 1 (\"Info\")"},
        {"hot_letter = \"S\"\n", "",
         save + "has no hot letter, so no letter chooses it, and a click on it reports no key, "
                "which chooses the first shown entry without a shortcut or, in its menu, "
                "without a hot letter: this one"},
        {"shortcut = \"F2\"\n\n  [[menu.item]]\n  number = 2\n  text = \"Save data file\"\n  "
         "hot_letter = \"S\"\n",
         "\n  [[menu.item]]\n  number = 2\n  text = \"Save data file\"\n",
         "without a hot letter: menu 2 item 1 (\"Read telephone\")"},
        {"shortcut = \"Alt+T\"", "shortcut = \"none\"",
         "menu.toml:13: warning: menu 2 (\"Telephone\"): has no shortcut, so a click on it "
         "reports no key, which the menus take for the shortcut of the first shown entry "
         "without one: this one"},
        {"\"Save data file\"", "\"Save data file today\"",
         "menu 2 item 2 (\"Save data file today\"): ends at column 20 of its box; the box is 20 "
         "columns wide, so no blank stands"},
        {"hot_letter = \"A\"", "hot_letter = \"B\"",
         "menu 1 item 1 (\"About\"): has hot letter "
         "\"B\", which its text does not hold"},
        {"shortcut = \"F3\"", "shortcut = \"x\"", "the editor and the dialogs"},
        {"number = 2", "number = 11", "menu 2 item 2 (\"Save data file\"): has item number 11"},
        // A hidden item may share its number with a shown one.
        {"text = \"About\"",
         "text = \"About\"\n  hidden = true\n\n  [[menu.item]]\n  number = 1\n  text = \"About\"",
         ""},
    };
    for (const auto& c : cases) {
        const Translation t = test::Compile(Edited(c.from, c.to));
        // A doubtful entry must not count as an error, whatever warnings it gives.
        EXPECT_EQ(test::Messages(t, Severity::Error), "") << c.to;
        EXPECT_NE(test::Messages(t, Severity::Warning).find(c.what), std::string::npos)
            << c.to << "\n"
            << test::Messages(t, Severity::Warning);
        // Warnings do not hold back the compiled file, so there must be output in each case.
        EXPECT_FALSE(t.output.empty()) << c.to;
    }
}

}  // namespace
}  // namespace etacs::defs
