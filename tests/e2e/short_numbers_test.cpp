// The short-number memory as a technician handles it: saved to a text
// file, the file edited on Linux and written back, cleared, and the files
// that are refused before anything is sent.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "E2eFixture.h"
#include "FailingFiles.h"
#include "app/ServiceApp.h"
#include "sim/ShortNumber.h"

namespace etacs::e2e {
namespace {

// Plays scripted keystrokes into the program while a simulated telephone answers, then compares
// three things: the text file in the work directory, the bytes the program sent, and the records
// the telephone holds afterwards. Records, faults and input files are set up as fixture state.
// After Start, a test queues its script steps in the order the screens will appear, and RunProgram
// plays them, so results can be checked only once it has returned. Tests with several runs call
// Start for each one and clear the sent bytes where an earlier run would spoil the check.
class ShortNumbersTest : public E2eTest {
protected:
    // Tests compare whole maps and record counts, so entries the fixture's memory might already
    // hold must go first.
    ShortNumbersTest() { memory.short_numbers.clear(); }
    // The position is both the map key and part of the encoded record; holding the same position
    // twice replaces the first entry.
    void Hold(int position, const std::string& digits, const std::string& name) {
        memory.short_numbers[position] = sim::EncodeShortNumber({position, digits, name});
    }
    // Binary mode keeps CR LF as written, which the 49-byte line arithmetic relies on. A file that
    // cannot be opened gives an empty string, not an error.
    std::string Text(const std::string& name) {
        std::ifstream in(Work() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the program runs.
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(Work() / name, std::ios::binary) << text;
    }
    // What the telephone holds, position -> (digits, name without trailing blanks).
    static std::map<int, std::pair<std::string, std::string>> Held(const sim::Memory& m) {
        std::map<int, std::pair<std::string, std::string>> out;
        for (const auto& [position, record] : m.short_numbers) {
            const auto entry = sim::DecodeShortNumber(record);
            // A record that does not decode is left out, so in the result it looks the same as a
            // position with no record.
            if (!entry) continue;
            std::string name = entry->name;
            while (!name.empty() && name.back() == ' ') name.pop_back();
            out[position] = {entry->digits, name};
        }
        return out;
    }
    // Back in the editor after an exchange of all 199 records, which takes
    // longer than a step usually waits.
    void ThenQuit() {
        script->When(
            "CUSTOMER DATA", [this] { AltKey('X'); }, 60'000);
    }
    // Enter accepts the name the program proposes; the tests then look for SHORTNO1.TXT.
    void Save() {
        script->When("CUSTOMER DATA", [this] { AltKey('R'); });
        script->When("Name for short number save", [this] { Key(kEnter); });
    }
    // Ctrl+X empties the proposed name before the new one is typed. The file name is captured by
    // value because the step runs later, inside RunProgram, when the argument is gone.
    void WriteFrom(const std::string& file) {
        script->When("CUSTOMER DATA", [this] { AltKey('F'); });
        script->When("Name for load", [this, file] {
            Key(24);  // Ctrl+X
            Keys(file + "\r");
        });
    }
};

TEST_F(ShortNumbersTest, ASaveWritesAllPositionsInFixedColumns) {
    Hold(2, "0407112233", "OFFICE");
    Hold(7, "123", "ANNA");
    Hold(150, "*43#", "SERVICE");
    Start({"/c1"});
    Save();
    // The reading box counts the records as they come.
    script->When("3 short numbers", [] {});
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    const std::string text = Text("SHORTNO1.TXT");
    // One line for each of the 199 positions, 47 columns plus CR LF: 199 * 49 = 9751 bytes.
    ASSERT_EQ(text.size(), 199u * 49);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size(); at += 49) {
        EXPECT_EQ(text.substr(at + 47, 2), "\r\n");
        lines.push_back(text.substr(at, 47));
    }
    // Position n is at index n - 1. The position and the padded name fill 15 columns, and the
    // number ends at column 47, right-aligned in the remaining 32: for ANNA, 29 blanks and 3
    // digits.
    EXPECT_EQ(lines[6], "007 ANNA       " + std::string(29, ' ') + "123");
    EXPECT_EQ(lines[1], "002 OFFICE     " + std::string(22, ' ') + "0407112233");
    EXPECT_EQ(lines[149], "150 SERVICE    " + std::string(28, ' ') + "*43#");
    // An unused position still gets its full line: 3 digits and 44 blanks.
    EXPECT_EQ(lines[0], "001" + std::string(44, ' '));
    EXPECT_EQ(lines[198], "199" + std::string(44, ' '));
}

TEST_F(ShortNumbersTest, AFileEditedOnLinuxGoesBackExactlyAsEdited) {
    Hold(1, "0123456789", "HOME");
    Hold(7, "123", "ANNA");
    Hold(12, "112", "EMERGENCY");
    faults.every_short_number = true;  // a telephone that sends all 199
    Start({"/c1"});
    Save();
    ThenQuit();
    EXPECT_EQ(RunProgram(), 0);

    // The technician's edit: LF line ends, UTF-8, free spacing. ANNA gets
    // another name and number, position 20 a new entry, 12 is emptied.
    std::istringstream saved(Text("SHORTNO1.TXT"));
    std::string edited, line;
    while (std::getline(saved, line)) {
        // getline splits at LF only, so the CR of the saved file would otherwise survive the edit.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // rfind with start 0 matches only at the start of the line, so digits inside a number
        // cannot trigger an edit.
        if (line.rfind("007", 0) == 0) line = "7   \u00c5sa  s\u00f6der   0701234567";
        if (line.rfind("012", 0) == 0) line = "12";
        if (line.rfind("020", 0) == 0) line = "20 per 555*9#";
        edited += line + "\n";
    }
    Put("SHORTNO1.TXT", edited);
    from_pc.clear();
    Start({"/c1"});
    // The second run begins with what the telephone held after the first, so position 12 is really
    // there to be emptied.
    memory = memory_after;
    Look box;
    WriteFrom("SHORTNO1.TXT");
    script->When("Writing short numbers", [&] { box = Shown("in the mobile telephone."); });
    ThenQuit();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(box);
    const std::map<int, std::pair<std::string, std::string>> expected = {
        {1, {"0123456789", "HOME"}},
        // Å and Ö in the telephone's letters, upper case.
        {7, {"0701234567", "\u00c5SA  S\u00d6DER"}},
        {20, {"555*9#", "PER"}},
    };
    // Comparing the whole map also catches entries that should not exist: 12 must be gone, and the
    // untouched blank lines must not have created any.
    EXPECT_EQ(Held(memory_after), expected);
}

// The first run answers no and must leave both entries, so the second starts from the same two and
// answers yes.
TEST_F(ShortNumbersTest, ClearingAsksFirstAndEmptiesEveryPosition) {
    Hold(1, "0123456789", "HOME");
    Hold(150, "*43#", "SERVICE");
    Start({"/c1"});
    script->When("CUSTOMER DATA", [this] { AltKey('C'); });
    script->When("Clear Short Numbers!", [this] { Keys("n"); });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(from_pc.empty()) << "N sent something";
    EXPECT_EQ(Held(memory_after).size(), 2u);

    Start({"/c1"});
    bool box = false;
    script->When("CUSTOMER DATA", [this] { AltKey('C'); });
    script->When("Clear Short Numbers!", [this] { Keys("y"); });
    script->When("Clearing short numbers", [&] { box = true; });
    ThenQuit();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(box);
    // Looks at the records themselves, since Held would also hide one that merely fails to decode.
    EXPECT_TRUE(memory_after.short_numbers.empty());
}

TEST_F(ShortNumbersTest, AFileThatIsRefusedSendsNothing) {
    std::string too_many;
    // Each line is 46 bytes with its LF, so the text comes to 18,400 bytes, against 9,751 for a
    // full saved file.
    for (int i = 0; i < 400; ++i) too_many += "1 ABCDEFGHIJ 12345678901234567890123456789012\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Several cases put a valid line before the bad one, so sending nothing means the whole file
    // is checked before the first byte goes out. Ctrl+Z ends the text, which leaves the entry
    // behind it uncounted. Its literal is split because a hex escape would swallow the following 1
    // as another digit.
    const Case cases[] = {
        {"an empty line at the end", "1 A 1\r\n\r\n", "Error in LOAD file."},
        {"a line without a position", "1 A 1\nno digits\n2 B 2\n", "Error in LOAD file."},
        {"a position past 255", "7 ANNA 123\n300 OTHER 44\n", "Error in LOAD file."},
        {"more than the buffer holds", too_many, "Error in LOAD file."},
        {"an empty file", "", "No shortnumbers found in"},
        {"only a Ctrl+Z",
         "\x1A"
         "1 A 1\n",
         "No shortnumbers found in"},
    };
    for (const Case& c : cases) {
        Put("EDITED.TXT", c.text);
        from_pc.clear();
        Start({"/c1"});
        bool shown = false;
        WriteFrom("EDITED.TXT");
        script->When(c.message, [&] {
            shown = true;
            Keys(" ");
        });
        script->When("CUSTOMER DATA", [this] { AltKey('X'); });
        EXPECT_EQ(RunProgram(), 0) << c.what;
        EXPECT_TRUE(shown) << c.what;
        EXPECT_TRUE(from_pc.empty()) << c.what << ": " << from_pc.size() << " bytes sent";
    }
    // A file that cannot be read or closed.
    for (auto [fault, message] :
         {std::pair{support::FailingFiles::Fault::ReadFails, "Read from LOAD file failed."},
          std::pair{support::FailingFiles::Fault::CloseFails, "Closing of LOAD file failed."}}) {
        // The content is valid, so only the injected fault can bring up the message.
        Put("EDITED.TXT", "1 A 1\n");
        support::FailingFiles disk;
        disk.fault = fault;
        from_pc.clear();
        Start({"/c1"});
        // WriteFrom does not fit here: the failing disk has to be swapped in within the same step,
        // just before Alt+F.
        bool shown = false;
        // Once the configuration has loaded at start.
        script->When("CUSTOMER DATA", [&] {
            pc->SetFiles(disk);
            AltKey('F');
        });
        script->When("Name for load", [this] {
            Key(24);
            Keys("EDITED.TXT\r");
        });
        script->When(message, [&] {
            shown = true;
            Keys(" ");
        });
        script->When("CUSTOMER DATA", [this] { AltKey('X'); });
        EXPECT_EQ(RunProgram(), 0) << message;
        EXPECT_TRUE(shown) << message;
        EXPECT_TRUE(from_pc.empty()) << message;
    }
    from_pc.clear();
    Start({"/c1"});
    WriteFrom("MISSING.TXT");
    script->When("Unable to open LOAD file.", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(from_pc.empty());
}

TEST_F(ShortNumbersTest, AWriteThatFailsSaysSoAfterItsBoxAndKeepsWhatWentIn) {
    // With the third frame unacknowledged, positions 1 and 2 are stored, while 3 and 4 must not
    // be.
    faults.no_ack_frame = 3;
    Put("EDITED.TXT", "1 A 11\n2 B 22\n3 C 33\n4 D 44\n");
    Start({"/c1"});
    Look box_gone;
    WriteFrom("EDITED.TXT");
    script->When("Transmit error.", [&] {
        // Evaluated while the error is on the screen, so the text of the writing box must already
        // have disappeared.
        box_gone = !Shown("in the mobile telephone.");
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(box_gone) << "the error came over the short-number box";
    const auto held = Held(memory_after);
    EXPECT_TRUE(held.count(1) && held.count(2));
    EXPECT_FALSE(held.count(3) || held.count(4));
}

// Code 99 comes before the telephone is asked for anything: the error box
// with its frame and title, no message lines, the cause in a free row, and
// not a byte on the line.
TEST_F(ShortNumbersTest, AnEmptyNameForTheSaveIsReportedBeforeTheTelephoneIsTouched) {
    Hold(7, "123", "ANNA");
    Start({"/c1"});
    std::vector<std::string> interior;
    script->When("CUSTOMER DATA", [this] { AltKey('R'); });
    script->When("Name for short number save", [this] {
        // Drops whatever was sent up to the name prompt; the later check covers only what follows
        // the empty name.
        from_pc.clear();
        Key(24);  // Ctrl+X
        Key(kEnter);
    });
    script->When(" ERROR ", [&] {
        // The rows have to be read before the key press that closes the box.
        interior = ErrorBoxRows();
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_TRUE(from_pc.empty()) << from_pc.size() << " bytes went to the telephone";
    // No message lines; the cause in the first free row.
    ASSERT_EQ(interior.size(), 4u);
    // Rows are compared at their full width of 28 columns, trailing blanks included.
    EXPECT_EQ(interior[0], "no file name given          ");
    for (std::size_t row = 1; row < interior.size(); ++row)
        EXPECT_EQ(interior[row], std::string(28, ' ')) << "row " << row + 1;
}

TEST_F(ShortNumbersTest, ASaveThatFindsNoTelephoneWritesNoFile) {
    faults.silent = true;
    // A file left by an earlier run would make the final check fail although this save wrote
    // nothing.
    std::filesystem::remove(Work() / "SHORTNO1.TXT");
    Start({"/c1"});
    Save();
    script->When("No response from the", [&] { Keys(" "); });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(std::filesystem::exists(Work() / "SHORTNO1.TXT"));
}

}  // namespace
}  // namespace etacs::e2e
