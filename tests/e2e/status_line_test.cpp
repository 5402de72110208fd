// The status line on the last row as a technician sees it: the port and
// its device, the speed while a transfer runs, /T, the last data file and
// the mark of unsaved changes, and what the last operation came to, with
// its time; under a window that covers the row, and whole again when the
// window closes.

#include <cctype>
#include <filesystem>
#include <functional>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "defs/EditorList.h"

namespace etacs::e2e {
namespace {

const std::string kBar = " \xB3 ";
// Leaving test mode after the data, 9 + 9 + 45 ticks, which the port's
// return to rest ends.
constexpr std::int64_t kLeaveMs = 3600;

class StatusLineTest : public E2eTest {
protected:
    using Step = std::pair<std::string, std::function<void()>>;

    std::string Status() { return script->StatusRow(); }
    // What follows the time stamp of the result at the row's right end;
    // empty when the row has no time stamp there.
    std::string Result() {
        std::string row = Status();
        while (!row.empty() && row.back() == ' ') row.pop_back();
        const std::size_t at = row.rfind(kBar);
        if (at == std::string::npos) return {};
        const std::string result = row.substr(at + kBar.size());
        auto digits = [&](std::size_t from) {
            return std::isdigit(static_cast<unsigned char>(result[from])) &&
                   std::isdigit(static_cast<unsigned char>(result[from + 1]));
        };
        if (result.size() < 10 || !digits(0) || result[2] != ':' || !digits(3) ||
            result[5] != ':' || !digits(6) || result[8] != ' ')
            return {};
        return result.substr(9);
    }
    // The file part between the two bars, without its padding.
    std::string FileShown() {
        const std::string row = Status();
        const std::size_t from = row.find(kBar);
        if (from == std::string::npos) return {};
        std::string file = row.substr(from + kBar.size());
        file = file.substr(0, file.find(kBar));
        while (!file.empty() && file.back() == ' ') file.pop_back();
        return file;
    }
    void Name(const std::string& prompt, const std::string& name) {
        script->When(prompt, [this, name] {
            Key(kCtrlX);
            Keys(name + "\r");
        });
    }
};

// Each operation, run from the editor, leaves its result on the line; a
// step that needs the telephone at rest first reads it.
TEST_F(StatusLineTest, EachOperationLeavesItsResult) {
    struct Case {
        const char* what;
        std::vector<Step> steps;  // from the editor's first page
        std::string result;
        bool changed = false;  // the data hold changes at the end
    };
    const auto key = [this](std::uint8_t scan) { return [this, scan] { Key(0, scan); }; };
    const auto alt = [this](char letter) { return [this, letter] { AltKey(letter); }; };
    const auto type = [this](const char* text) { return [this, text] { Keys(text); }; };
    const auto named = [this](const char* name) {
        return [this, name] {
            Key(kCtrlX);
            Keys(std::string(name) + "\r");
        };
    };
    // A step that waits for the editor right after one that left it could
    // see it before the key is taken: the box between is waited for.
    const Step read = {"CUSTOMER DATA", key(scan::F2)};
    const Step reading = {"Reading", [] {}};
    const Step any_key = {"Press Any Key", type(" ")};
    const Case cases[] = {
        {"read", {read, reading}, "read"},
        {"program",
         {{"CUSTOMER DATA", key(scan::F3)}, {"Program mobile telephone!", type("y")}},
         "programmed"},
        {"compare after a read",
         {read, reading, {"CUSTOMER DATA", key(scan::F4)}, any_key},
         "compare: match"},
        {"compare after a change",
         {read,
          reading,
          {"CUSTOMER DATA", type("n")},
          {"CUSTOMER DATA", key(scan::F4)},
          any_key,
          {" DIFFERENCES ", type("\x1B")}},
         "compare: Customer Data differs",
         true},
        {"ESN", {{"CUSTOMER DATA", alt('N')}, any_key}, "ESN shown"},
        {"radio read", {{"CUSTOMER DATA", alt('G')}, reading}, "radio parameters read"},
        {"radio program",
         {{"CUSTOMER DATA", alt('W')}, {"Program radio parameters!", type("y")}},
         "radio parameters programmed"},
        {"save",
         {{"CUSTOMER DATA", alt('V')}, {"Name for configuration save", named("JOB17.SAV")}},
         "saved JOB17.SAV"},
        {"load",
         {{"CUSTOMER DATA", alt('V')},
          {"Name for configuration save", named("JOB17.SAV")},
          {"CUSTOMER DATA", alt('L')},
          {"Name for load", named("JOB17.SAV")}},
         "loaded JOB17.SAV"},
        {"short numbers to a file",
         {{"CUSTOMER DATA", alt('R')}, {"Name for short number save", type("\r")}},
         "short numbers saved to SHORTNO1.TXT"},
        {"short numbers cleared",
         {{"CUSTOMER DATA", alt('C')}, {"Clear Short Numbers!", type("y")}},
         "short numbers cleared"},
        {"a load that fails",
         {{"CUSTOMER DATA", alt('L')},
          {"Name for load", named("MISSING.SAV")},
          {"Unable to open", type(" ")}},
         "load failed: Unable to open LOAD file"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(Work() / "JOB17.SAV");  // a new file each time
        Start({"/c1", "/T"});
        for (const auto& [text, action] : c.steps) script->When(text, action);
        std::string result;
        // Long enough for all 199 short numbers; the look once the port is
        // at rest again, the line without the speed.
        script->When(
            "CUSTOMER DATA", [] {}, 60'000);
        script->After(kLeaveMs, [&] {
            result = Result();
            AltKey('X');
        });
        if (c.changed) ThenDiscardChanges();
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// The short numbers saved by one run are the file the next writes back.
TEST_F(StatusLineTest, WritingShortNumbersSaysSo) {
    Start({"/c1"});
    script->When("CUSTOMER DATA", [this] { AltKey('R'); });
    script->When("Name for short number save", [this] { Key(kEnter); });
    script->When(
        "CUSTOMER DATA", [this] { AltKey('F'); }, 60'000);
    Name("Name for load", "SHORTNO1.TXT");
    std::string result;
    script->When(
        "CUSTOMER DATA",
        [&] {
            result = Result();
            AltKey('X');
        },
        60'000);
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(result, "short numbers written");
}

// The whole row at start: the port, its line and /T at the left, the
// configuration the start loaded, the load with the time the clock gave;
// the menu bar's colours, grey on black under /M.
TEST_F(StatusLineTest, AtStartItNamesThePortTheConfigurationAndTheLoad) {
    for (const bool mono : {false, true}) {
        clock = platform::VirtualClock(9LL * 3600 * 1'000'000);
        Start(mono ? std::vector<std::string>{"/c1", "/T", "/M"}
                   : std::vector<std::string>{"/c1", "/T"});
        std::string row;
        std::uint8_t attr = 0;
        script->When("CUSTOMER DATA", [&] {
            row = Status();
            attr = pc->Screen().GetCell(40, 24).attr;
            AltKey('X');
        });
        EXPECT_EQ(RunProgram(), 0);
        const std::string left = " COM1 sim /T" + kBar + "TYPEQ7R2.CNF";
        const std::string right = kBar + "09:00:00 loaded TYPEQ7R2.CNF ";
        EXPECT_EQ(row, left + std::string(80 - left.size() - right.size(), ' ') + right);
        EXPECT_EQ(attr, mono ? 0x07 : 0x70) << "mono " << mono;
    }
}

// A typed character marks the data; a save takes the mark away and names
// the file saved.
TEST_F(StatusLineTest, TheMarkComesWithAChangeAndGoesWithASave) {
    Start({"/c1"});
    std::string fresh, typed, saved;
    script->When("CUSTOMER DATA", [&] {
        fresh = FileShown();
        Keys("n");
    });
    script->After(200, [&] {
        typed = FileShown();
        AltKey('V');
    });
    Name("Name for configuration save", "JOB17.SAV");
    script->When("CUSTOMER DATA", [&] {
        saved = FileShown();
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(fresh, "TYPEQ7R2.CNF");
    EXPECT_EQ(typed, "TYPEQ7R2.CNF *");
    EXPECT_EQ(saved, "JOB17.SAV");
}

// While the transfers run the line shows the raised speed; once leaving
// test mode has put the port back at rest, it does not.
TEST_F(StatusLineTest, TheSpeedShowsWhileAReadRuns) {
    Start({"/c1"});
    std::string during, after;
    script->When("CUSTOMER DATA", [this] { Key(0, scan::F2); });
    script->When("Reading Customer Data", [&] { during = Status(); });
    script->When("CUSTOMER DATA", [] {});
    script->After(kLeaveMs, [&] {
        after = Status();
        AltKey('X');
    });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(during.rfind(" COM1 sim 9600 baud" + kBar, 0), 0u) << during;
    EXPECT_EQ(after.rfind(" COM1 sim" + kBar, 0), 0u) << after;
}

// A failure is on the line while its error box is open, under the name of
// the operation; without a port, the line says so.
TEST_F(StatusLineTest, FailuresAndAMissingPort) {
    struct Case {
        const char* what;
        std::string com1;
        std::vector<std::string> args;
        std::string port;  // the row's start
    };
    const Case cases[] = {
        {"a silent telephone", "sim", {"/c1"}, " COM1 sim" + kBar},
        {"no port", "none", {}, " no port" + kBar},
    };
    for (const Case& c : cases) {
        env["ETACS_COM1"] = c.com1;
        faults = {};
        faults.silent = true;
        Start(c.args);
        std::string at_error;
        if (c.args.empty()) script->When("SELECT COM PORT", [this] { Keys("1"); });
        if (c.com1 == "none") script->When("Unable to open Comport.", [this] { Keys(" "); });
        script->When("CUSTOMER DATA", [this] { Key(0, scan::F2); });
        script->When("No response from the", [&] {
            at_error = Result();
            Keys(" ");
        });
        std::string row;
        script->When("CUSTOMER DATA", [&] {
            row = Status();
            AltKey('X');
        });
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_EQ(at_error, "read failed: No response") << c.what;
        EXPECT_EQ(row.rfind(c.port, 0), 0u) << c.what << ": " << row;
    }
}

// A page whose last row is 23 opens a window that reaches the screen's
// last row: the line is not drawn over its frame, also when what it shows
// changes, and is whole, and current, once the window has closed.
TEST_F(StatusLineTest, AWindowOverTheLastRowKeepsItsFrame) {
    defs::EditorList list = defs::ReadEditorFile(ShippedFile("TYPEQ7R2.EDT")).list;
    defs::EditorRecord* lowest = nullptr;
    for (defs::EditorRecord& r : list)
        if (r.page == 1 && (!lowest || r.row > lowest->row)) lowest = &r;
    ASSERT_NE(lowest, nullptr);
    lowest->row = 23;
    PutInWork("TYPEQ7R2.EDT", defs::WriteEditorFile(list));
    Start({"/c1"});
    int left = 0, right = 0;
    std::string frame_before, frame_after, file_after;
    auto frame = [&] {
        std::string s;
        for (int col = left; col <= right; ++col)
            s.push_back(static_cast<char>(pc->Screen().GetCell(col - 1, 24).ch));
        return s;
    };
    script->When("CUSTOMER DATA", [&] {
        const ui::FrameWindow& w = program->App()->EditorWindow;
        ASSERT_EQ(w.Bottom, 25);
        left = w.Left;
        right = w.Right;
        frame_before = frame();
        Keys("n");
    });
    script->After(200, [&] {
        frame_after = frame();
        Key(kEsc);
    });
    // The menu bar runs, the Edit menu's box open.
    script->When("Radio parameters", [&] {
        file_after = FileShown();
        AltKey('X');
    });
    ThenDiscardChanges();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(frame_before,
              "\xC8" + std::string(static_cast<std::size_t>(right - left - 1), '\xCD') + "\xBC");
    EXPECT_EQ(frame_after, frame_before);
    EXPECT_EQ(file_after, "TYPEQ7R2.CNF *");
}

}  // namespace
}  // namespace etacs::e2e
