// The rules an editor compile checks: each broken one is reported for the
// field or page that breaks it, and only an unchecked compile lets a rule
// break through.

#include <gtest/gtest.h>

#include <algorithm>

#include "BaseSources.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

const std::string kBase = std::string(test::kCustomerPage) + std::string(test::kKeyBeepField) +
                          R"([[page]]
number = 2
area = "country 1"

  [[page.field]]
  label = "System ID"
  kind = "HexWord"
  address = 0x271B
  column = 2
  row = 1
)";

std::string Edited(const std::string& from, const std::string& to) {
    return test::Edited(kBase, from, to);
}

// True when one line of messages names where and says what.
bool SaysOnOneLine(const std::string& messages, const std::string& where, const std::string& what) {
    // Both texts must stand in the same message; otherwise the place named by one message and the
    // reason given by another would pass together. An empty what matches any line, so then only
    // where counts.
    std::size_t at = 0;
    while (at < messages.size()) {
        const std::size_t end = messages.find('\n', at);
        // Without a closing newline end is npos, and substr cuts the oversized length at the end
        // of the text, so the last line is looked at too.
        const std::string line = messages.substr(at, end - at);
        if (line.find(where) != std::string::npos && line.find(what) != std::string::npos)
            return true;
        // Has to come before the step to the next line: npos + 1 is 0 and would start the search
        // over without end.
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return false;
}

TEST(DefsEditorRules, TheBaseIsValid) {
    // Asks for errors only, since the base does give a warning: menu 3 offers a page 3 that it
    // does not have.
    EXPECT_EQ(test::EditorMessages(test::CompileEditorText(kBase), Severity::Error), "");
}

using test::Broken;

constexpr const char* kBeep = "editor.toml:14: page 1 field 2 (\"Key beep\")";
// Occurs once in kBase, as the last line of "Key beep". Keys added after it belong to that field
// and leave the lines above where they were.
constexpr const char* kBeepRow = "  row = 2\n";

// The last value tells whether the case breaks a rule, which an unchecked compile lets through, or
// leaves something that cannot be turned into a record at all, such as an unknown kind or a
// character without a code. Some numbers: "Lock code" has 4 bytes, so at 0x2E8B it reaches 0x2E8E,
// one past the area's last byte 0x2E8D. It is 15 columns wide, 2 to 16, so a "Key beep" moved to
// column 14 of its row runs into it. Click key [0, 177] is the one the first shown field gets by
// default.
const Broken kBroken[] = {
    {kBeepRow, "  row = 2\n  number = 3\n", kBeep, "has number 3; the 2 shown fields of page 1",
     true},
    {kBeepRow, "  row = 2\n  number = 1\n", kBeep, "as has page 1 field 1 (\"Lock code\")", true},
    {kBeepRow, "  row = 2\n  click_key = [0, 177]\n", kBeep,
     "click key [0, 177], as has page 1 field 1", true},
    {kBeepRow, "  row = 2\n  click_key = \"none\"\n", kBeep, "has no click key", true},
    {"kind = \"HexWord\"", "kind = \"HexByte\"\n  length = 3", "page 2 field 1 (\"System ID\")",
     "is a HexByte of length 3", true},
    {"address = 0x2E52", "address = 0x2E8B", "page 1 field 1", "covers 0x2E8B to 0x2E8E", true},
    {"column = 2", "column = 62", "page 1 field 1", "makes the page 75 columns wide", true},
    {kBeepRow, "  row = 24\n", kBeep, "is on row 24", true},
    {"  column = 2\n  row = 2\n", "  column = 14\n  row = 1\n", kBeep,
     "overlaps page 1 field 1 (\"Lock code\"), which covers columns 2 to 16 of row 1", true},
    {"kind = \"NoYes\"", "kind = \"Noyes\"", "editor.toml:16: page 1 field 2 (\"Key beep\")",
     "none of Decimal, Hex", false},
    {"\"Key beep\"", "\"Key beep €\"", "page 1 field 2", "(U+20AC) has no code page 437", false},
    {"\"Key beep\"", "\"Key beep\\u0007\"", "page 1 field 2", "byte 7 in its label", true},
    {"\"Key beep\"", "\"Key beep\"\n  raw_length = 25", "page 1 field 2", "label length of 25",
     true},
    {"\"Key beep\"", "\"Key beep, when a key goes down\"", "editor.toml:15: page 1 field 2",
     "30 characters long", false},
    // The digits and ":".
    {"kind = \"HexWord\"",
     "char_set = [0, 0, 0, 0, 0, 0, 255, 7,\n    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
     "0, 0, 0, 0, 0, 0, 0, 0]",
     "page 2 field 1", "none of the fourteen kinds", true},
    {"kind = \"HexWord\"", "kind = \"HexWord\"\n  char_set = []", "page 2 field 1", "not both",
     false},
    {"0x271B\n", "0x271B\n  area = 9\n", "page 2 field 1", "has area 9, which holds no bytes",
     true},
    {"area = \"country 1\"", "area = \"country one\"", "page 2: ", "names no area", false},
    {"number = 2\n", "", "editor.toml:21: a page: ", "has no \"number\"", false},
    {"number = 2\n", "number = 0\n", "editor.toml:21: page 0: ", "is no item of menu 3", true},
    {"0x271B\n  column = 2\n  row = 1", "0x271B\n  column = 2\n  row = 0",
     "editor.toml:21: page 2: ", "has no shown field", true},
    {"number = 1\ntitle", "number = 3\ntitle",
     "editor.toml: ", "there is no page 1; menu 3 offers it", true},
    {kBeepRow, "  row = 0\n  number = 1\n", kBeep, "is not shown but has number 1", true},
    {"address = 0x2E5E\n", "", kBeep, "has no \"address\"", false},
    {"area = \"customer\"\n", "", "page 1 field 1", "has no \"area\", and its page gives none",
     false},
    {"column = 2", "colum = 2", "page 1 field 1", "unknown key \"colum\"", false},
    {"[[page]]\nnumber = 1", "[[page]\nnumber = 1", "editor.toml:1: ", "", false},
};

TEST(DefsEditorRules, EachBrokenRuleNamesItsFieldOrPage) {
    for (const Broken& c : kBroken) {
        const std::string source = Edited(c.from, c.to);
        const std::string errors =
            test::EditorMessages(test::CompileEditorText(source), Severity::Error);
        // Looks for place and reason in one message, because an edit may break more than one rule
        // and so give several.
        EXPECT_TRUE(SaysOnOneLine(errors, c.where, c.what)) << c.to << "\n" << errors;
        const Translation unchecked = test::CompileEditorText(source, true);
        // A broken rule must leave the unchecked compile without errors and with output; the other
        // cases must fail there too and write nothing.
        EXPECT_EQ(HasErrors(unchecked.found), !c.rule) << c.to;
        EXPECT_EQ(unchecked.output.empty(), !c.rule) << c.to;
    }
}

// Moves "Key beep" along the row of "Lock code". 17 is the first free column after it and 16 still
// touches its last position. At column 1 "Key beep" covers 1 to 11 and starts first, so the error
// goes to "Lock code": the field further right is the one reported.
TEST(DefsEditorRules, FieldsOfARowMustNotOverlap) {
    // "Lock code" and its 4 positions cover columns 2 to 16 of row 1.
    const struct {
        int column;
        const char* error;
    } cases[] = {
        {17, ""},
        {16, "page 1 field 2 (\"Key beep\"): overlaps page 1 field 1 (\"Lock code\")"},
        {1,
         "page 1 field 1 (\"Lock code\"): overlaps page 1 field 2 (\"Key beep\"), which "
         "covers columns 1 to 11 of row 1"},
    };
    for (const auto& c : cases) {
        // Matches only "Key beep", as "Lock code" has the same column but row 1.
        const std::string source =
            Edited("  column = 2\n  row = 2\n",
                   "  column = " + std::to_string(c.column) + "\n  row = 1\n");
        const std::string errors =
            test::EditorMessages(test::CompileEditorText(source), Severity::Error);
        // An empty expectation means no error at all. It needs its own branch because a search for
        // an empty text succeeds in any message.
        if (*c.error == '\0') {
            EXPECT_EQ(errors, "") << c.column;
        } else {
            EXPECT_NE(errors.find(c.error), std::string::npos) << c.column << "\n" << errors;
        }
    }
}

TEST(DefsEditorRules, DoubtfulButWorkingFieldsAreWarnings) {
    // Each edit must leave a source that compiles. The second "page 1" puts "System ID" on row 3,
    // since on rows 1 and 2 it would overlap a field, which is an error. At 0x2E55 "Key beep"
    // shares the last of the four bytes of "Lock code", 0x2E52 to 0x2E55. The case without an edit
    // takes the warning the base itself gives.
    const struct {
        const char* from;
        const char* to;
        const char* what;
    } cases[] = {
        {kBeepRow, "  row = 2\n  click_key = \"Ctrl+A\"\n",
         "page 1 field 2 (\"Key beep\"): has click key \"Ctrl+A\", which a key gives"},
        {kBeepRow, "  row = 2\n  click_key = \"k\"\n",
         "editor.toml:14: warning: page 1 field 2 (\"Key beep\"): has click key \"k\", a "
         "character typed into the fields: typed on another field of the page, it moves the "
         "cursor here instead of going in"},
        {kBeepRow, "  row = 2\n  click_key = \"Tab\"\n",
         "page 1 field 2 (\"Key beep\"): has click key \"Tab\", a key the editor moves between "
         "fields with: pressed on another field of the page, it moves the cursor here; here, or "
         "as a click on this value, it moves on as it always does"},
        {kBeepRow, "  row = 2\n  click_key = \"F5\"\n",
         "page 1 field 2 (\"Key beep\"): has click key \"F5\", a key of the kind the menus take "
         "as shortcuts (Alt+letter, F1 to F10): where the menu gives it to an entry, pressing it "
         "or clicking this value chooses that entry"},
        {"address = 0x2E5E", "address = 0x2E55",
         "page 1 field 2 (\"Key beep\"): covers 0x2E55, as does page 1 field 1"},
        {"number = 2\narea = \"country 1\"\n\n  [[page.field]]\n  label = \"System ID\"\n  kind = "
         "\"HexWord\"\n  address = 0x271B\n  column = 2\n  row = 1",
         "number = 1\narea = \"country 1\"\n\n  [[page.field]]\n  label = \"System ID\"\n  kind = "
         "\"HexWord\"\n  address = 0x271B\n  column = 2\n  row = 3",
         "editor.toml:21: warning: page 1: stands in more than one place"},
        {"number = 2\n", "number = 7\n", "page 7: is shown only by a menu file"},
        {"", "", "warning: there is no page 3; menu 3 offers it"},
    };
    for (const auto& c : cases) {
        const Translation t = test::CompileEditorText(Edited(c.from, c.to));
        // Checked first, so a doubtful field that turns into an error is not hidden by a warning
        // found as well.
        EXPECT_EQ(test::EditorMessages(t, Severity::Error), "") << c.to;
        EXPECT_NE(test::EditorMessages(t, Severity::Warning).find(c.what), std::string::npos)
            << c.to << "\n"
            << test::EditorMessages(t, Severity::Warning);
    }
}

// What the editor copes with (it reads 20 characters of a label, leaves a
// field it cannot bind unbound, never opens page 0 and ends a page without
// a shown field at once) stops a compile but not the program; the same on
// page 1, which the program opens at start, stops both.
TEST(DefsEditorRules, ErrorsOfStyleStopOnlyACompile) {
    // Each source fails to compile; program_refuses tells whether the program would turn the
    // result down as well. Row 0 shows the difference: the only field of page 2 may have it, but
    // both fields of page 1 may not.
    const struct {
        const char* from;
        const char* to;
        bool program_refuses;
    } cases[] = {
        {"\"Key beep\"", "\"Key beep\"\n  raw_length = 25", false},
        {"kind = \"HexWord\"", "kind = \"HexByte\"\n  length = 3", false},
        {"address = 0x2E52", "address = 0x2E8B", false},
        {"0x271B\n", "0x271B\n  area = 9\n", false},
        {"number = 2\n", "number = 0\n", false},
        {"0x271B\n  column = 2\n  row = 1", "0x271B\n  column = 2\n  row = 0", false},
        {"  row = 1\n\n  [[page.field]]\n  label = \"Key beep\"\n  kind = \"NoYes\"\n  address = "
         "0x2E5E\n  column = 2\n  row = 2",
         "  row = 0\n\n  [[page.field]]\n  label = \"Key beep\"\n  kind = \"NoYes\"\n  address = "
         "0x2E5E\n  column = 2\n  row = 0",
         true},
        {kBeepRow, "  row = 24\n", true},
    };
    for (const auto& c : cases) {
        const Translation t = test::CompileEditorText(Edited(c.from, c.to));
        EXPECT_TRUE(HasErrors(t.found)) << c.to;
        // One finding the program refuses is enough, so the other findings of the same source do
        // not matter here.
        EXPECT_EQ(std::any_of(t.found.begin(), t.found.end(), ProgramRefuses), c.program_refuses)
            << c.to << "\n"
            << test::EditorMessages(t, Severity::Error);
    }
}

// The same click_key = "none" without no_click is among the broken rules above, so it is no_click
// that lifts the error.
TEST(DefsEditorRules, AFieldWithoutClickZoneNeedsNoClickKey) {
    const Translation t = test::CompileEditorText(
        Edited(kBeepRow, "  row = 2\n  click_key = \"none\"\n  no_click = true\n"));
    EXPECT_EQ(test::EditorMessages(t, Severity::Error), "");
}

TEST(DefsEditorRules, AnEmptySourceHasNoPage) {
    // An empty text has nothing wrong in its syntax, so the complaint has to come from the check
    // for pages.
    EXPECT_NE(
        test::EditorMessages(test::CompileEditorText(""), Severity::Error).find("there is no page"),
        std::string::npos);
}

}  // namespace
}  // namespace etacs::defs
