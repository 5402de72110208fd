// The differences window of a compare, as a technician meets it: after
// the compare box, which keeps its lines, a window lists each field that
// differs with the value on the screen and the one in the telephone; it
// scrolls, closes with Esc, Enter or a click, and a compare that matches
// shows nothing more.

#include <string>
#include <vector>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"

namespace etacs::e2e {
namespace {

namespace scan = platform::scan;
using platform::chars::kEnter;
constexpr std::uint8_t kF2 = scan::F2, kF4 = scan::F4;

class CompareDifferencesTest : public E2eTest {
protected:
    app::ServiceApp& App() { return *program->App(); }
    bool Shown(const std::string& text) {
        return script->ScreenText().find(text) != std::string::npos;
    }
    // A screen row (1-based) as text.
    std::string Row(int row) {
        return script->ScreenText().substr(static_cast<std::size_t>(row - 1) * 81, 80);
    }
    // The screen row that holds the text, 0 when none does.
    int RowOf(const std::string& text) {
        for (int row = 1; row <= 25; ++row)
            if (Row(row).find(text) != std::string::npos) return row;
        return 0;
    }
    platform::Cell Cell(int column, int row) { return pc->Screen().GetCell(column - 1, row - 1); }
    // The editor with what the telephone holds: read it, and let the
    // closing pause of the read pass.
    void ReadFirst() {
        script->When("CUSTOMER DATA", [this] { Key(0, kF2); });
        script->When("Reading ", [] {});
    }
    void ThenEditor() {
        script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    }
};

TEST_F(CompareDifferencesTest, AChangedFieldIsListedWithBothValuesAfterTheUnchangedBox) {
    Start({"/c1"});
    std::vector<std::string> box;
    std::vector<platform::Cell> box_cells;
    std::string heading, row, footer;
    int top = 0, bottom = 0;
    platform::Cell text_cell{}, heading_cell{};
    ReadFirst();
    // The second field: record 1's second mark, read as N; Y changes it.
    script->When("CUSTOMER DATA", [&] {
        Key(0, scan::Right);
        Keys("y");
    });
    script->After(200, [&] { Key(0, kF4); });
    script->When("Press Any Key", [&] {
        for (int r = 17; r <= 23; ++r) box.push_back(Row(r).substr(3, 30));
        for (int r = 17; r <= 23; ++r)
            for (int c = 4; c <= 33; ++c) box_cells.push_back(Cell(c, r));
        Keys(" ");
    });
    script->When(" DIFFERENCES ", [&] {
        top = RowOf(" DIFFERENCES ");
        heading = Row(top + 1);
        row = Row(top + 2);
        footer = Row(top + 3);
        bottom = RowOf("\xC8\xCD");
        const int column = static_cast<int>(row.find("Customer data")) + 1;
        text_cell = Cell(column, top + 2);
        heading_cell = Cell(column, top + 1);
        Keys("\x1B");
    });
    script->When("CUSTOMER DATA", [&] {
        EXPECT_FALSE(Shown("DIFFERENCES"));
        AltKey('X');
    });
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    // The compare box as ever: its frame, its result lines and its colours.
    ASSERT_EQ(box.size(), 7u);
    const std::size_t title = box[0].find(" WORKING ");
    EXPECT_EQ(title, 10u) << box[0];
    EXPECT_EQ(box[1],
              "\xBA"
              "Customer Data failed        \xBA");
    EXPECT_EQ(box[2],
              "\xBA"
              "Country Data match          \xBA");
    EXPECT_EQ(box[5],
              "\xBA"
              "Press Any Key ...           \xBA");
    // White on grey, the title yellow.
    for (std::size_t i = 0; i < box_cells.size(); ++i) {
        const bool in_title = i >= title && i < title + 9;
        ASSERT_EQ(box_cells[i].attr, in_title ? 0x7E : 0x7F) << "cell " << i;
    }
    // The window: a heading, the field with the screen's value and the
    // telephone's, between the menu bar and the bottom row.
    ASSERT_GT(top, 1);
    EXPECT_LT(bottom, 25);
    EXPECT_EQ(bottom, top + 4);
    EXPECT_NE(heading.find("Page           Field             On screen  In telephone"),
              std::string::npos)
        << heading;
    EXPECT_NE(row.find("Customer data  Country 1 on (B)  Y          N"), std::string::npos) << row;
    EXPECT_NE(footer.find("Esc or Enter closes"), std::string::npos) << footer;
    EXPECT_EQ(text_cell.attr, 0x1F) << "white on blue";
    EXPECT_EQ(heading_cell.attr, 0x1E) << "yellow on blue";
}

TEST_F(CompareDifferencesTest, ManyDifferencesScrollAndEnterCloses) {
    Start({"/c1"});
    std::string first_rows, after_down, after_end, after_pgup, after_home;
    int top = 0;
    auto shown_rows = [&] {
        std::string rows;
        for (int r = top + 2; r < top + 2 + 16; ++r) rows += Row(r) + "\n";
        return rows + Row(top + 18);
    };
    ReadFirst();
    script->When("CUSTOMER DATA", [&] {
        // Country record 1's last two fields and the 101 bytes past them.
        for (std::size_t i = 23; i < 138; ++i) App().Image.CountryData[0][i] ^= 0x01;
        App().Image.CustomerData[9] = 9;  // own number: the customer data first
        Key(0, kF4);
    });
    script->When("Press Any Key", [&] { Keys(" "); });
    script->When(" DIFFERENCES ", [&] {
        top = RowOf(" DIFFERENCES ");
        first_rows = shown_rows();
        Key(0, scan::Down);
    });
    script->After(100, [&] {
        after_down = shown_rows();
        Key(0, scan::End);
    });
    script->After(100, [&] {
        after_end = shown_rows();
        Key(0, scan::PgUp);
    });
    script->After(100, [&] {
        after_pgup = shown_rows();
        Key(0, scan::Home);
        Key(0, scan::Up);  // nothing above the first
    });
    script->After(100, [&] {
        after_home = shown_rows();
        Keys("x");  // no key of the window
        Key(kEnter);
    });
    ThenEditor();
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    // The own number, the operator name, the network code and 101 bytes.
    const std::size_t total = 1 + 2 + 101;
    const std::string of = " of " + std::to_string(total);
    EXPECT_NE(first_rows.find("Customer data   Own number"), std::string::npos) << first_rows;
    EXPECT_NE(first_rows.find("Country data 1  Operator name"), std::string::npos) << first_rows;
    EXPECT_NE(first_rows.find("Country data 1  offset 37"), std::string::npos) << first_rows;
    EXPECT_NE(first_rows.find("1-16" + of), std::string::npos) << first_rows;
    EXPECT_EQ(after_down.find("Own number"), std::string::npos) << after_down;
    EXPECT_NE(after_down.find("2-17" + of), std::string::npos) << after_down;
    EXPECT_NE(after_end.find("Country data 1  offset 137"), std::string::npos) << after_end;
    EXPECT_NE(after_end.find("89-104" + of), std::string::npos) << after_end;
    EXPECT_NE(after_pgup.find("73-88" + of), std::string::npos) << after_pgup;
    EXPECT_EQ(after_home, first_rows);
}

TEST_F(CompareDifferencesTest, AMatchingCompareShowsNothingMore) {
    Start({"/c1"});
    bool window = false;
    ReadFirst();
    script->When("CUSTOMER DATA", [&] { Key(0, kF4); });
    script->When("Press Any Key", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [&] {
        window = Shown("DIFFERENCES");
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(window);
}

// A record the image has in use that the telephone did not send has
// nothing to be compared with; a click on the window closes it.
TEST_F(CompareDifferencesTest, ARecordNotSentIsSaidSoAndAClickCloses) {
    faults.country_records = {0};
    Start({"/c1"});
    std::string rows;
    script->When("CUSTOMER DATA", [&] {
        App().Image.CustomerData = memory.customer;
        App().Image.CountryData[0] = memory.country[0];
        Key(0, kF4);
    });
    script->When("Press Any Key", [&] { Keys(" "); });
    script->When(" DIFFERENCES ", [&] {
        rows = script->ScreenText();
        const int top = RowOf(" DIFFERENCES ");
        Press(40, top + 2);
    });
    script->When("CUSTOMER DATA", [&] {
        Release();
        AltKey('X');
    });
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_NE(rows.find("Country data 2  the record  in use     only 1 sent"), std::string::npos)
        << rows;
}

}  // namespace
}  // namespace etacs::e2e
