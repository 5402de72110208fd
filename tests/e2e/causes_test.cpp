// Every error box names its cause in the rows its message leaves free, the
// message lines as they always were, and the run ends with the same words
// on standard error, one line an error: faults of the telephone, of the
// cable and of the files, each met by the operations it can hit.

#include <filesystem>
#include <fstream>
#include <functional>

#include "E2eFixture.h"
#include "app/ServiceApp.h"
#include "platform/DataFolders.h"

namespace etacs::e2e {
namespace {

constexpr std::uint8_t kEsc = 27;

using Op = Operation;

class CausesTest : public E2eTest {
protected:
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(Work() / name, std::ios::binary) << text;
    }
    // The steps that start op from the editor and answer its questions;
    // a load asks for name.
    void Begin(Op op, const char* name) {
        script->When("CUSTOMER DATA", [this, op] { StartOperation(op); });
        AnswerQuestions(op, name);
    }
};

// A row of the box: 28 columns.
std::string Row(const std::string& text) {
    return text + std::string(28 - text.size(), ' ');
}

std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

struct Case {
    const char* what;
    std::vector<Op> ops;
    // The faults, the lines, the files, and the steps before the operation.
    std::function<void()> set;
    // The box's rows from the top; the rows after them are empty, or, with
    // a folder, hold the rest of the cause with the working folder's name.
    std::vector<std::string> rows;
    // The line on standard error; {work} stands for the working folder.
    std::string line;
    const char* name = "STATION1.SAV";  // what a load asks for
    // Steps while the operation runs.
    std::function<void()> during = [] {};
};

TEST_F(CausesTest, EachErrorBoxNamesItsCauseAndStandardErrorRepeatsIt) {
    const std::vector<Op> framed = {Op::Read, Op::Program, Op::Compare};
    const std::vector<Op> all = {Op::Read, Op::Program, Op::Compare, Op::Esn};
    const Case cases[] = {
        {"no port chosen",
         all,
         [this] {
             Start({});
             script->When("SELECT COM PORT", [this] { Key(kEsc); });
         },
         {"No response from the", "mobile telephone.", "no port was chosen",
          "Alt+O chooses a port"},
         "No response from the mobile telephone. (no port was chosen; Alt+O chooses a port)"},
        {"COM1 set to none",
         all,
         [this] {
             env["ETACS_COM1"] = "none";
             script->When("Unable to open Comport.", [this] { Keys(" "); });
         },
         {"No response from the", "mobile telephone.", "COM1 none: nothing behind it",
          "Alt+O chooses a port"},
         "No response from the mobile telephone. (COM1 none: nothing behind it; Alt+O chooses a "
         "port)"},
        {"a device that cannot be opened",
         {Op::Read},
         [this] {
             env["ETACS_COM1"] = "/no/tty";
             script->When("Unable to open Comport.", [this] { Keys(" "); });
         },
         {"No response from the", "mobile telephone.", "COM1 /no/tty not open",
          "Alt+O chooses a port"},
         "No response from the mobile telephone. (COM1 /no/tty not open; Alt+O chooses a port; "
         "/no/tty: no such device)"},
        {"the cable pulled out before",
         all,
         [this] { script->When("CUSTOMER DATA", [this] { com1->Unplug(); }); },
         {"No response from the", "mobile telephone.", "COM1 sim went away",
          "plug it in and try again"},
         "No response from the mobile telephone. (COM1 sim went away; plug it in and try again)"},
        {"silent",
         all,
         [this] { faults.silent = true; },
         {"No response from the", "mobile telephone.", "no answer on COM1 sim within", "3.3 s"},
         "No response from the mobile telephone. (no answer on COM1 sim within 3.3 s)"},
        {"shifted test text",
         {Op::Read, Op::Esn},
         [this] { faults.shifted_test_text = true; },
         {"No response from the", "mobile telephone.", "answer on COM1 sim, but no",
          "TEST INPUT within 3.3 s"},
         "No response from the mobile telephone. (answer on COM1 sim, but no TEST INPUT within "
         "3.3 s)"},
        {"other type",
         all,
         [this] { faults.other_type = true; },
         {"This program does not work", "with the connected mobile", "telephone.",
          "type bytes 7 7 7 (type 5)"},
         "This program does not work with the connected mobile telephone. (type bytes 7 7 7 "
         "(type 5))"},
        {"a type reply that names no type",
         {Op::Read},
         [this] {
             faults.type_reply = {5, 6, 5, 6};
         },
         {"This program does not work", "with the connected mobile", "telephone.",
          "type bytes 5 6 5 6"},
         "This program does not work with the connected mobile telephone. (type bytes 5 6 5 6)"},
        {"no echo",
         framed,
         [this] { faults.no_echo = true; },
         {"Error when changing the", "baud rate.", "no echo of the speed command"},
         "Error when changing the baud rate. (no echo of the speed command)"},
        {"wrong speed reply",
         {Op::Read, Op::Compare},
         [this] { faults.wrong_speed_reply = true; },
         {"Error when changing the", "baud rate.", "the speed reply was 3, not 4", "(9600 baud)"},
         "Error when changing the baud rate. (the speed reply was 3, not 4 (9600 baud))"},
        {"wrong speed reply to a write",
         {Op::Program},
         [this] { faults.wrong_speed_reply = true; },
         {"Error when changing the", "baud rate.", "the speed reply was 2, not 3", "(4800 baud)"},
         "Error when changing the baud rate. (the speed reply was 2, not 3 (4800 baud))"},
        // The telephone flips the lowest bit of the sum's low half.
        {"bad checksum",
         {Op::Read, Op::Compare},
         [this] { faults.bad_checksum_frame = 2; },
         {"Receive error.", "Country Data frame 2: bad", "checksum (got 0xF, expected", "0xE)"},
         "Receive error. (Country Data frame 2: bad checksum (got 0xF, expected 0xE))"},
        {"stop mid-frame",
         {Op::Read, Op::Compare},
         [this] { faults.stop_mid_frame = 1; },
         {"Receive error.", "Customer Data frame 1:", "stopped in the middle, no",
          "byte 81 of 160 in 0.5 s"},
         "Receive error. (Customer Data frame 1: stopped in the middle, no byte 81 of 160 in 0.5 "
         "s)"},
        {"more country data than the buffer holds",
         {Op::Read},
         [this] {
             faults.country_records = {0, 1, 2, 3, 0};
         },
         {"Receive error.", "Country Data frame 9: more", "than the 552 bytes the area", "holds"},
         "Receive error. (Country Data frame 9: more than the 552 bytes the area holds)"},
        {"no acknowledgement",
         {Op::Program},
         [this] { faults.no_ack_frame = 2; },
         {"Transmit error.", "Country Data 1 frame 2: not", "acknowledged in 4.7 s"},
         "Transmit error. (Country Data 1 frame 2: not acknowledged in 4.7 s)"},
        {"the cable pulled out during a read",
         {Op::Read},
         [] {},
         {"Receive error.", "Country Data frame 1: COM1", "sim went away"},
         "Receive error. (Country Data frame 1: COM1 sim went away)",
         "",
         [this] { script->When("Reading Country Data", [this] { com1->Unplug(); }); }},
        {"an ESN answer missing",
         {Op::Esn},
         [this] { faults.esn_silent_at = 5; },
         {"Receive error.", "ESN: digit 4 did not come", "within 0.5 s"},
         "Receive error. (ESN: digit 4 did not come within 0.5 s)"},
        {"a short-number line without a position",
         {Op::ShortNumberWrite},
         [this] { Put("SHORTNO1.TXT", "1 ANNA 123\r\nBERT\r\n"); },
         {"Error in LOAD file.", "SHORTNO1.TXT: line 2: no", "position number at its start"},
         "Error in LOAD file. (SHORTNO1.TXT: line 2: no position number at its start (in "
         "{work}))",
         "SHORTNO1.TXT"},
        {"a short-number position above 255",
         {Op::ShortNumberWrite},
         [this] { Put("SHORTNO1.TXT", "300 ANNA 123\r\n"); },
         {"Error in LOAD file.", "SHORTNO1.TXT: line 1:", "position 300, above 255 (in"},
         "Error in LOAD file. (SHORTNO1.TXT: line 1: position 300, above 255 (in {work}))",
         "SHORTNO1.TXT"},
        {"an empty short-number file",
         {Op::ShortNumberWrite},
         [this] { Put("SHORTNO1.TXT", ""); },
         {"No shortnumbers found in", "the file."},
         "No shortnumbers found in the file. (SHORTNO1.TXT: empty (in {work}))",
         "SHORTNO1.TXT"},
        {"a short-number file that is not there",
         {Op::ShortNumberWrite},
         [] {},
         {"Unable to open LOAD file.", "GONE.TXT: No such file or"},
         "Unable to open LOAD file. (GONE.TXT: No such file or directory (in {work}))",
         "GONE.TXT"},
        {"a load file of another kind",
         {Op::Load},
         [this] { Put("STATION1.SAV", std::string(646, 'x')); },
         {"Incorrect version of", "configuration file.", "STATION1.SAV: not a data",
          "file, it starts"},
         "Incorrect version of configuration file. (STATION1.SAV: not a data file, it starts "
         "\"xxxxxxxxxxxxxxxx\" (in {work}))"},
        {"a load without a name",
         {Op::Load},
         [] {},
         {"no file name given"},
         "no file name given",
         ""},
    };
    const std::string work = std::filesystem::canonical(Work()).string();
    for (const Case& c : cases) {
        for (Op op : c.ops) {
            SCOPED_TRACE(std::string(c.what) + ", operation " + std::to_string(int(op)));
            faults = {};
            env = {{"ETACS_COM1", "sim"}, {"ETACS_COM2", "none"}};
            Start({"/c1"});
            c.set();
            Begin(op, c.name);
            c.during();
            std::vector<std::string> rows;
            script->When(" ERROR ", [&] {
                rows = ErrorBoxRows();
                Keys(" ");
            });
            script->When("CUSTOMER DATA", [this] { AltKey('X'); });
            EXPECT_EQ(RunProgram(), 0);
            std::string line = c.line;
            if (const std::size_t at = line.find("{work}"); at != std::string::npos)
                line.replace(at, 6, work);
            ASSERT_EQ(rows.size(), 4u);
            const bool folder = line != c.line;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i < c.rows.size())
                    EXPECT_EQ(rows[i], Row(c.rows[i])) << "row " << i + 1;
                else if (folder)
                    EXPECT_NE(Squeezed(line).find(Squeezed(rows[i])), std::string::npos)
                        << "row " << i + 1 << ": " << rows[i];
                else
                    EXPECT_EQ(rows[i], Row("")) << "row " << i + 1;
            }
            // After the port's own error, where the port could not be opened.
            ASSERT_FALSE(errors_shown.empty());
            EXPECT_EQ(errors_shown.back(), line);
        }
    }
}

// A job folder begun without its configuration: the start's load names the
// folder and where the installed default lies, to be copied there.
TEST_F(CausesTest, AStartWithoutTheConfigurationSaysWhereTheDefaultIs) {
    std::filesystem::remove(Work() / "TYPEQ7R2.CNF");
    Start({"/c1"});
    std::vector<std::string> rows;
    script->When("Unable to open LOAD file.", [&] {
        rows = ErrorBoxRows();
        Keys(" ");
    });
    script->When("CUSTOMER DATA", [this] { AltKey('X'); });
    EXPECT_EQ(RunProgram(), 0);
    // Where this build's default is depends on where it was installed.
    const std::optional<std::string> shipped = app::FindDefinitionFile("TYPEQ7R2.CNF");
    const std::string work = std::filesystem::canonical(Work()).string();
    const std::string hint = shipped
                                 ? "copy the default: " + *shipped
                                 : "no default found (looked in " +
                                       platform::FolderList(platform::InstalledDataFolders()) + ")";
    ASSERT_EQ(errors_shown.size(), 1u);
    EXPECT_EQ(errors_shown[0],
              "Unable to open LOAD file. (TYPEQ7R2.CNF is not in " + work + "; " + hint + ")");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], Row("Unable to open LOAD file."));
    EXPECT_EQ(rows[1], ("TYPEQ7R2.CNF is not in " + work).substr(0, 28));
    // The default has a row of its own however long the folder's name.
    EXPECT_EQ(rows[3], Row(hint.substr(0, 28)).substr(0, 28));
}

}  // namespace
}  // namespace etacs::e2e
