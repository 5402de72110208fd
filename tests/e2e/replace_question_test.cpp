// A read or a load that would replace data holding unsaved changes asks
// first, in the exit entry's box with its texts: yes goes on, anything
// else leaves the data as they are. Only the areas the operation replaces
// count, and nothing asks when nothing would be lost.

#include <filesystem>
#include <functional>

#include "E2eFixture.h"
#include "app/ServiceApp.h"

namespace etacs::e2e {
namespace {

class ReplaceQuestionTest : public E2eTest {
protected:
    app::ServiceApp& App() { return *program->App(); }
    // The confirmation box's cells, frame included: (2,17)-(31,24).
    std::string Box() {
        std::string s;
        for (int row = 17; row <= 24; ++row)
            for (int col = 2; col <= 31; ++col) {
                const platform::Cell cell = pc->Screen().GetCell(col - 1, row - 1);
                s.push_back(static_cast<char>(cell.ch));
                s.push_back(static_cast<char>(cell.attr));
            }
        return s;
    }
    void LoadFile(const std::string& name) {
        script->When("CUSTOMER DATA", [this] { AltKey('L'); });
        script->When("Name for load", [this, name] {
            Key(kCtrlX);
            Keys(name + "\r");
        });
    }
};

// The answers that are not yes, each once: the image keeps the change and
// the telephone hears nothing; yes reads the telephone over it. The box is
// the one the exit entry asks in, cell for cell.
TEST_F(ReplaceQuestionTest, AReadOverAChangeAsksAndOnlyYesReads) {
    struct Case {
        const char* what;
        std::function<void()> answer;
        bool reads;
    };
    const Case cases[] = {
        {"Y", [this] { Keys("Y"); }, true},
        {"y", [this] { Keys("y"); }, true},
        {"N", [this] { Keys("n"); }, false},
        {"Esc", [this] { Key(kEsc); }, false},
        {"a menu shortcut", [this] { Key(0, scan::F5); }, false},
    };
    for (const Case& c : cases) {
        Start({"/c1"});
        std::string read_box, quit_box;
        defs::DataImage changed, after;
        bool marked = false;
        std::size_t heard = 0;
        script->When("CUSTOMER DATA", [this] { Keys("n"); });  // Y in the configuration
        script->After(200, [&] {
            changed = App().Image;
            marked = App().HasUnsavedChanges();
            Key(0, scan::F2);
        });
        script->When("Data not saved!", [&] {
            read_box = Box();
            heard = from_pc.size();
            c.answer();
        });
        if (c.reads) script->When("Reading", [] {});
        script->When("CUSTOMER DATA", [&] {
            after = App().Image;
            heard = from_pc.size() - heard;
            AltKey('X');
        });
        if (!c.reads) {
            script->When("Data not saved!", [&] {
                quit_box = Box();
                Keys("y");
            });
        }
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_TRUE(marked) << c.what;
        if (c.reads) {
            EXPECT_EQ(after.CustomerData, memory.customer) << c.what;
            EXPECT_GT(heard, 0u) << c.what;
        } else {
            EXPECT_EQ(after.CustomerData, changed.CustomerData) << c.what;
            EXPECT_EQ(heard, 0u) << c.what << ": the telephone was spoken to";
            EXPECT_EQ(read_box, quit_box) << c.what << ": not the exit entry's box";
        }
    }
}

// Without changes a read goes straight to the telephone; a radio read
// asks only about changed radio parameters, a customer read only about
// customer and country data.
TEST_F(ReplaceQuestionTest, OnlyTheAreasAReadReplacesCount) {
    struct Case {
        const char* what;
        std::function<void()> change;  // in the editor; empty: none
        std::function<void()> read;
        bool asks;
    };
    const auto customer_change = [this] { Keys("n"); };
    const auto radio_change = [this] {
        Key(0, scan::F10);
        Keys("9");
    };
    const auto read = [this] { Key(0, scan::F2); };
    const auto radio_read = [this] { AltKey('G'); };
    const Case cases[] = {
        {"a read, nothing changed", nullptr, read, false},
        {"a read over radio changes", radio_change, read, false},
        {"a radio read over customer changes", customer_change, radio_read, false},
        {"a radio read over radio changes", radio_change, radio_read, true},
    };
    for (const Case& c : cases) {
        Start({"/c1", "/T"});
        bool asked = false;
        if (c.change) script->When("CUSTOMER DATA", c.change);
        script->After(200, c.read);
        if (c.asks) {
            script->When("Data not saved!", [&] {
                asked = true;
                Keys("y");
            });
        }
        // A question where none is due would hold this step up.
        script->When("Reading", [] {});
        script->When("DATA", [this] { AltKey('X'); });  // an editor page again
        if (c.change && !c.asks) ThenDiscardChanges();
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_EQ(asked, c.asks) << c.what;
    }
}

// A load asks once the file is known good and its kind says what it
// replaces: no keeps the change, yes loads; a file that cannot be loaded,
// or one of radio parameters over customer changes, asks nothing.
TEST_F(ReplaceQuestionTest, ALoadAsksWhenItWouldReplaceAChange) {
    struct Case {
        const char* what;
        const char* file;
        const char* answer;  // null: no question
        bool loads;
    };
    const Case cases[] = {
        {"yes", "STATION1.SAV", "y", true},
        {"no", "STATION1.SAV", "n", false},
        {"a file that is not there", "MISSING.SAV", nullptr, false},
        {"radio parameters", "RADPQ7R2.SAV", nullptr, true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Work() / "STATION1.SAV");
        std::filesystem::remove(Work() / "RADPQ7R2.SAV");
        // Both files as the configuration holds them.
        Start({"/c1", "/T"});
        script->When("CUSTOMER DATA", [this] { AltKey('V'); });
        script->When("Name for configuration save", [this] { Keys("\r"); });
        script->When("CUSTOMER DATA", [this] { AltKey('B'); });
        script->When("Name for radio parameters save", [this] { Keys("\r"); });
        script->When("CUSTOMER DATA", [this] { Keys("n"); });
        defs::DataImage changed, after;
        bool asked = false;
        script->After(200, [&] { changed = App().Image; });
        LoadFile(c.file);
        if (c.answer) {
            script->When("Data not saved!", [&] {
                asked = true;
                Keys(c.answer);
            });
        }
        if (std::string(c.file) == "MISSING.SAV")
            script->When("Unable to open LOAD file.", [this] { Keys(" "); });
        script->When("CUSTOMER DATA", [&] {
            after = App().Image;
            AltKey('X');
        });
        const bool changes_left = !(c.loads && std::string(c.file) == "STATION1.SAV");
        if (changes_left) ThenDiscardChanges();
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_EQ(asked, c.answer != nullptr) << c.what;
        EXPECT_EQ(after.CustomerData == changed.CustomerData, changes_left) << c.what;
    }
}

}  // namespace
}  // namespace etacs::e2e
