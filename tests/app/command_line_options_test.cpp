// etacs-service's command line: the GNU options beside the DOS switches,
// unknown options, and the lines the options and the environment choose.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OwnTestFile.h"
#include "app/CommandLineOptions.h"
#include "platform/SerialPortList.h"

namespace etacs::app {
namespace {

// Runs argument lists through the option parser and compares the outcome field by field, then
// checks how a line's device is chosen and how the machine's serial ports are listed. The parser
// tests are tables whose rows all pass through Parse, and the result holds either options or an
// error text that says why there are none. Rows that should parse assert the options before
// reading them; rows that should fail look at the error only. The port listing test builds its own
// directory tree, hands its root to the code under test and removes it again.
ParsedServiceOptions Parse(std::vector<std::string_view> args) {
    return ParseServiceOptions(args);
}

TEST(CommandLineOptions, GnuOptionsBesideDosSwitches) {
    struct Case {
        std::vector<std::string_view> args;
        bool help, version, list_ports;
        // An empty optional means the option was not given, which differs from "none", a value the
        // user did give.
        std::optional<std::string> com1, com2;
        std::vector<std::string> dos;
    };
    const Case cases[] = {
        {{}, false, false, false, {}, {}, {}},
        {{"-h"}, true, false, false, {}, {}, {}},
        {{"--help", "/T"}, true, false, false, {}, {}, {"/T"}},
        {{"-V"}, false, true, false, {}, {}, {}},
        {{"--version"}, false, true, false, {}, {}, {}},
        {{"--list-ports"}, false, false, true, {}, {}, {}},
        // A device path never reads as a DOS switch: /dev/ttyUSB0 has a T.
        {{"--com1=/dev/ttyUSB0", "/c1"}, false, false, false, "/dev/ttyUSB0", {}, {"/c1"}},
        {{"--com2", "sim", "/M", "/E"}, false, false, false, {}, "sim", {"/M", "/E"}},
        {{"--com1", "none", "--com2=/dev/ttyACM0"},
         false,
         false,
         false,
         "none",
         "/dev/ttyACM0",
         {}},
        // After "--" everything is a parameter.
        {{"/T", "--", "-x"}, false, false, false, {}, {}, {"/T", "-x"}},
    };
    // Each row states the whole expected result, so an option that wrongly sets a second field or
    // leaks into the DOS parameters fails too.
    for (const Case& c : cases) {
        const ParsedServiceOptions p = Parse(c.args);
        // Stops the test here when parsing failed, because the lines below dereference the
        // optional.
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->help, c.help);
        EXPECT_EQ(p.options->version, c.version);
        EXPECT_EQ(p.options->list_ports, c.list_ports);
        EXPECT_EQ(p.options->com1, c.com1);
        EXPECT_EQ(p.options->com2, c.com2);
        EXPECT_EQ(p.options->dos_params, c.dos);
    }
}

TEST(CommandLineOptions, TheTraceTakesAFileInEitherForm) {
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--trace", "/T"}, "/T"},  // the next parameter is the file, whatever it looks like
        {{"--trace=job.trace", "/c1"}, "job.trace"},
        {{"--com1=sim", "--trace", "a b.trace"}, "a b.trace"},
    };
    for (const auto& [args, file] : cases) {
        const ParsedServiceOptions p = Parse(args);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->trace, file);
    }
    // With the equals sign the value is complete, so the parameter after it is not swallowed: /c1
    // stays a DOS parameter. In the first row above, where --trace stands alone, /T became the
    // file name.
    const ParsedServiceOptions p = Parse({"--trace=x", "/c1"});
    ASSERT_TRUE(p.options);
    EXPECT_EQ(p.options->dos_params, std::vector<std::string>{"/c1"});
    // No --trace at all leaves the optional empty, which is how a caller tells that no trace was
    // asked for.
    EXPECT_FALSE(Parse({"/c1"}).options->trace);
}

TEST(CommandLineOptions, WrongOptionsAreErrorsThatSayWhy) {
    // An option name has to match as a whole, up to the equals sign if there is one: --com1x=sim
    // and --tracer=x are unknown, not --com1 or --trace with something added. An empty value after
    // the equals sign gives the same error as a missing one.
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-T"}, "unknown option -T"},
        {{"/c1", "--helpme"}, "unknown option --helpme"},
        {{"--com1="}, "--com1 needs a device"},
        {{"--com2"}, "--com2 needs a device"},
        {{"--com1x=sim"}, "unknown option --com1x=sim"},
        {{"--trace"}, "--trace needs a file name"},
        {{"--trace="}, "--trace needs a file name"},
        {{"--tracer=x"}, "unknown option --tracer=x"},
    };
    for (const auto& [args, error] : cases) {
        const ParsedServiceOptions p = Parse(args);
        EXPECT_FALSE(p.options) << error;
        // rfind from position 0 finds the text only at the very start, so this means "begins
        // with". The message may go on after the expected words, and a change to its tail does not
        // break the test.
        EXPECT_EQ(p.error.rfind(error, 0), 0u) << p.error;
    }
}

TEST(CommandLineOptions, BatchOperationsTakeTheirFileAndTheSwitchesThatNeedNoScreen) {
    struct Case {
        std::vector<std::string_view> args;
        BatchOperation op;
        // Stays empty for an operation that takes no file, such as --esn, and when no operation is
        // given.
        std::string file;
        bool json;
        std::vector<std::string> dos;
    };
    // The word after an operation that needs a file is that file, even if it looks like a switch:
    // in the third row /T goes to the file and the DOS parameters stay empty. --json may stand
    // before or after the operation, and the DOS switches keep the case they were typed in.
    const Case cases[] = {
        {{"--read", "JOB.SAV"}, BatchOperation::Read, "JOB.SAV", false, {}},
        {{"--read=JOB.SAV", "/t", "/C2"}, BatchOperation::Read, "JOB.SAV", false, {"/t", "/C2"}},
        {{"--json", "--program", "/T"}, BatchOperation::Program, "/T", true, {}},
        {{"--compare=A B.CNF", "/com1"}, BatchOperation::Compare, "A B.CNF", false, {"/com1"}},
        {{"--esn", "--json", "--com2=sim", "/c2"}, BatchOperation::Esn, "", true, {"/c2"}},
        {{"--read-short-numbers", "S.TXT"}, BatchOperation::ReadShortNumbers, "S.TXT", false, {}},
        {{"--write-short-numbers=S.TXT"}, BatchOperation::WriteShortNumbers, "S.TXT", false, {}},
        {{"--clear-short-numbers", "--trace=t"}, BatchOperation::ClearShortNumbers, "", false, {}},
        {{"/M", "/E"}, BatchOperation::None, "", false, {"/M", "/E"}},
    };
    for (const Case& c : cases) {
        const ParsedServiceOptions p = Parse(c.args);
        ASSERT_TRUE(p.options) << p.error;
        EXPECT_EQ(p.options->batch, c.op) << c.file;
        EXPECT_EQ(p.options->batch_file, c.file);
        EXPECT_EQ(p.options->json, c.json);
        EXPECT_EQ(p.options->dos_params, c.dos);
    }
}

TEST(CommandLineOptions, BatchUsageErrorsSayWhat) {
    // A switch is recognised in either case but named in one fixed spelling, so /e is reported as
    // /E and /NM as /nm. Giving the same operation twice is refused just as two different ones
    // are.
    const std::pair<std::vector<std::string_view>, std::string> cases[] = {
        {{"--esn", "--read", "X"}, "one operation a run: --esn and --read"},
        {{"--clear-short-numbers", "--clear-short-numbers"}, "one operation a run"},
        {{"--read", "X", "/M"}, "/M makes no sense without a screen"},
        {{"--esn", "/e"}, "/E makes no sense without a screen"},
        {{"--esn", "/NM"}, "/nm makes no sense without a screen"},
        // Inside a longer word nothing is a switch without a screen.
        {{"--esn", "/TEST"}, "/TEST is no switch of batch mode"},
        {{"--esn", "/c10"}, "/c10 is no switch of batch mode"},
        {{"--read"}, "--read needs a data file"},
        {{"--compare="}, "--compare needs a data file"},
        {{"--read-short-numbers"}, "--read-short-numbers needs a short-number text file"},
        {{"--json"}, "--json needs an operation"},
        {{"--esn=x"}, "unknown option --esn=x"},
        {{"--reader=x"}, "unknown option --reader=x"},
    };
    for (const auto& [args, error] : cases) {
        const ParsedServiceOptions p = Parse(args);
        EXPECT_FALSE(p.options) << error;
        EXPECT_EQ(p.error.rfind(error, 0), 0u) << p.error;
    }
    // --help still answers, whatever else is given.
    EXPECT_TRUE(Parse({"--esn", "/M", "--help"}).options);
}

TEST(CommandLineOptions, TheOptionWinsOverTheEnvironmentAndAnEmptyVariableIsRefused) {
    ServiceOptions o;
    o.com1 = "sim";
    std::string error;
    EXPECT_EQ(LineValue(1, o, "/dev/ttyUSB3", error), "sim");
    EXPECT_EQ(LineValue(2, o, "/dev/ttyUSB3", error), "/dev/ttyUSB3");
    // A null pointer stands for a variable that is not set. That gives no value but is no error,
    // unlike the empty string further down.
    EXPECT_EQ(LineValue(2, o, nullptr, error), std::nullopt);
    // The three calls above share this string, so it has to be checked before the empty variable
    // fills it.
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(LineValue(1, o, "", error), "sim") << "the option wins even over an empty variable";
    // No value comes back here either, so only the error text tells a refused empty variable from
    // one that is not set.
    EXPECT_EQ(LineValue(2, o, "", error), std::nullopt);
    EXPECT_NE(error.find("ETACS_COM2 is set but empty"), std::string::npos) << error;
    EXPECT_NE(error.find("sim or none"), std::string::npos) << error;
}

// A fake system: device nodes as plain files, the kernel's UART types,
// stable names as links. Nothing is opened.
TEST(SerialPortList, StableNamesUsbAdaptersAndRealUartsWithTheirAccess) {
    namespace fs = std::filesystem;
    const fs::path root = support::OwnTestFile("ports", ".d");
    // A tree left by a run that broke off would add entries to the list, and creating the symbolic
    // link again would throw.
    fs::remove_all(root);
    for (const char* d :
         {"dev/serial/by-id", "sys/class/tty/ttyS0", "sys/class/tty/ttyS1", "sys/class/tty/ttyS10"})
        fs::create_directories(root / d);
    // ttyUSB10 is made before ttyUSB2 and must still be listed after it, so the order goes by
    // number and not by text, where "10" sorts before "2". tty1 and ttyUSBx must not appear at
    // all.
    for (const char* f : {"dev/ttyUSB10", "dev/ttyUSB2", "dev/ttyACM0", "dev/ttyS0", "dev/ttyS1",
                          "dev/ttyS10", "dev/tty1", "dev/ttyUSBx"})
        std::ofstream(root / f).put('\0');
    // The type decides whether a ttyS node is listed: ttyS0 and ttyS10 hold 4 and appear, while
    // ttyS1 holds 0 and is left out although its node exists.
    std::ofstream(root / "sys/class/tty/ttyS0/type") << "4\n";
    std::ofstream(root / "sys/class/tty/ttyS1/type") << "0\n";  // no UART behind it
    std::ofstream(root / "sys/class/tty/ttyS10/type") << "4\n";
    // The target is relative to the link's own directory: two levels up from dev/serial/by-id is
    // dev, so it reaches the fake ttyUSB2 and not a node of the real system.
    fs::create_symlink("../../ttyUSB2", root / "dev/serial/by-id/usb-Adapter_0042-if00-port0");
    // Stands in for the access check. It is given the path below the fake root, so it compares
    // with that full path, and an empty answer means the port is usable.
    const auto problem = [&](const std::string& path) -> std::string {
        return path == (root / "dev/ttyS0").string() ? "permission denied: not in the dialout group"
                                                     : "";
    };
    const auto entries = platform::ListSerialPorts(root.string(), problem);
    // The printed paths begin at /dev, without the fake root. The adapter appears twice, first by
    // its stable name with the node it leads to, then by the node itself.
    EXPECT_EQ(platform::FormatSerialPorts(entries),
              "/dev/serial/by-id/usb-Adapter_0042-if00-port0 -> /dev/ttyUSB2: usable\n"
              "/dev/ttyUSB2: usable\n"
              "/dev/ttyUSB10: usable\n"
              "/dev/ttyACM0: usable\n"
              "/dev/ttyS0: not usable: permission denied: not in the dialout group\n"
              "/dev/ttyS10: usable\n");
    // Nothing above ends the test early on a failed comparison, so the tree is removed in that
    // case too. The last check passes an empty list and needs no tree.
    fs::remove_all(root);
    EXPECT_EQ(platform::FormatSerialPorts({}), "no serial devices found\n");
}

}  // namespace
}  // namespace etacs::app
