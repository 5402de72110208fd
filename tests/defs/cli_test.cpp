// The command line: exit status, messages, and where the output goes.

#include "Cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "BaseSources.h"
#include "CliFixture.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

namespace fs = std::filesystem;
using DefsCli = test::CliFixture;

using test::kInfoMenu;
// Without its exit entry no menu file compiles.
const std::string kTelephoneMenu =
    std::string(test::kTelephoneTitle) + std::string(test::kQuitItem);
const std::string kSource = std::string(kInfoMenu) + kTelephoneMenu;

TEST_F(DefsCli, CompileWritesTheFileOrStandardOutput) {
    Write("menu.toml", kSource);
    ASSERT_EQ(Run({"compile", Path("menu.toml"), "-o", Path("OUT.MNU")}), 0) << err_.str();
    EXPECT_EQ(out_.str(), "");
    const std::string file = Read("OUT.MNU");
    EXPECT_EQ(file.size(), 4 * 38u);
    ASSERT_EQ(Run({"compile", Path("menu.toml")}), 0);
    EXPECT_EQ(out_.str(), file);
    // Only the finished file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

    ASSERT_EQ(Run({"decompile", Path("OUT.MNU"), "--output=" + Path("back.toml")}), 0);
    ASSERT_EQ(Run({"compile", Path("back.toml")}), 0) << err_.str();
    EXPECT_EQ(out_.str(), file);
}

TEST_F(DefsCli, AFailedCompileLeavesTheOldFile) {
    Write("menu.toml", std::string(kInfoMenu) + "  hidden = true\n" + kTelephoneMenu);
    Write("OUT.MNU", "old");
    EXPECT_EQ(Run({"compile", Path("menu.toml"), "-o", Path("OUT.MNU")}), 1);
    EXPECT_NE(err_.str().find(Path("menu.toml") +
                              ":1: menu 1 (\"Info\"): has no shown item; every menu needs at least "
                              "one\n"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Read("OUT.MNU"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(DefsCli, UnreadableInputsSayWhichAndWhere) {
    Write("SHORT.MNU", std::string(37, '\0'));
    Write("SHORT.EDT", std::string(75, '\0'));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"compile", Path("none.toml")},
         Path("none.toml") + ": cannot read: No such file or directory\n"},
        {{"decompile", Path("SHORT.MNU"), "-o", Path("x.toml")},
         Path("SHORT.MNU") +
             ": record 0 (byte 0): the file ends 37 bytes into it; a record is 38 bytes\n"},
        {{"decompile", Path("SHORT.EDT")},
         Path("SHORT.EDT") +
             ": record 0 (byte 0): the file ends 75 bytes into it; a record is 76 bytes\n"},
        {{"compile", Path("SHORT.MNU")},
         Path("SHORT.MNU") + ": is a binary menu file; decompile it\n"},
        {{"decompile", Path("a.toml")}, Path("a.toml") + ": is a source; compile it\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), 1) << c.args[1];
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
    }
    EXPECT_FALSE(fs::exists(Path("x.toml")));
}

// Only regular files are read, and only up to what their kind may be: a
// FIFO would wait for a writer for ever, a device may never end.
TEST_F(DefsCli, OnlyRegularFilesOfTheirKindsSizeAreRead) {
    ASSERT_EQ(mkfifo(Path("pipe.toml").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(Path("PIPE.MNU").c_str(), 0600), 0);
    fs::create_directory(Path("folder.toml"));
    Write("BIG.MNU", std::string(64 * 1024 + 1, '\0'));
    Write("big.toml", std::string(1024 * 1024 + 1, '#'));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"compile", Path("pipe.toml")},
         Path("pipe.toml") + ": cannot read: is not a regular file\n"},
        {{"decompile", Path("PIPE.MNU")},
         Path("PIPE.MNU") + ": cannot read: is not a regular file\n"},
        {{"decompile", "/dev/zero"}, "/dev/zero: cannot read: is not a regular file\n"},
        {{"compile", Path("folder.toml")}, Path("folder.toml") + ": cannot read: is a folder\n"},
        {{"decompile", Path("BIG.MNU")},
         Path("BIG.MNU") + ": cannot read: is too large (65537 bytes; at most 65536)\n"},
        {{"compile", Path("big.toml")},
         Path("big.toml") + ": cannot read: is too large (1048577 bytes; at most 1048576)\n"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), 1) << c.args[1];
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
    }
}

TEST_F(DefsCli, EditorFilesAreToldByExtensionOrContent) {
    Write("editor.toml", std::string(test::kCustomerPage) + std::string(test::kKeyBeepField));
    ASSERT_EQ(Run({"compile", Path("editor.toml")}), 0) << err_.str();
    const std::string editor = out_.str();
    ASSERT_EQ(editor.size(), 2 * 76u);
    Write("menu.toml", kSource);
    ASSERT_EQ(Run({"compile", Path("menu.toml")}), 0) << err_.str();
    const std::string menu = out_.str();
    ASSERT_EQ(menu.size(), 2 * 76u);  // four menu records: as long as two editor records
    Write("PAGES.EDT", editor);
    Write("pages.bin", editor);
    Write("menu.bin", menu);
    Write("zeros.bin", std::string(2 * 76, '\0'));
    const struct {
        const char* file;
        const char* holds;
    } cases[] = {{"PAGES.EDT", "[[page]]"}, {"pages.bin", "[[page]]"}, {"menu.bin", "[[menu]]"}};
    for (const auto& c : cases) {
        ASSERT_EQ(Run({"decompile", Path(c.file)}), 0) << c.file << err_.str();
        EXPECT_NE(out_.str().find(c.holds), std::string::npos) << c.file;
    }
    // Broken as either kind: nothing tells them apart.
    EXPECT_EQ(Run({"decompile", Path("zeros.bin")}), 1);
    EXPECT_EQ(err_.str(), Path("zeros.bin") +
                              ": cannot tell what kind of definition file this "
                              "is; name it *.MNU or *.EDT\n");
    EXPECT_EQ(Run({"compile", Path("editor.toml"), "-o", Path("OUT.MNU")}), 1);
    EXPECT_EQ(err_.str(), Path("editor.toml") + ": holds editor definitions, but " +
                              Path("OUT.MNU") + " names menu definitions (*.MNU)\n");
    EXPECT_FALSE(fs::exists(Path("OUT.MNU")));
    ASSERT_EQ(Run({"compile", Path("editor.toml"), "-o", Path("OUT.EDT")}), 0);
    EXPECT_EQ(Read("OUT.EDT"), editor);
}

TEST_F(DefsCli, WrongCommandLinesAreUsageErrors) {
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"compile"},
        {"build", "menu.toml"},
        {"compile", "a.toml", "b.toml"},
        {"compile", "a.toml", "-o"},
        {"compile", "a.toml", "-o", "A.MNU", "-o", "B.MNU"},
        {"decompile", "A.MNU", "--unchecked"},
        {"decompile", "A.MNU", "--strict"},
        {"compile", "a.toml", "--strict", "--unchecked"},
        {"compile", "a.toml", "--fast"},
        {"compile", "a.toml", "-o", "b.toml"},
        {"decompile", "A.MNU", "-o", "B.mnu"},
    };
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(err_.str(), "");
    }
    EXPECT_EQ(Run({"compile", "--help"}), 0);
    EXPECT_NE(out_.str().find("decompile FILE"), std::string::npos);
    for (const char* version : {"-V", "--version"}) {
        EXPECT_EQ(Run({version}), 0);
        EXPECT_EQ(out_.str().rfind("etacs-defs ", 0), 0u) << out_.str();
    }
}

// The line of messages that says what; empty when none does.
std::string LineSaying(const std::string& messages, const std::string& what) {
    const std::size_t at = messages.find(what);
    if (at == std::string::npos) return "";
    const std::size_t begin = messages.rfind('\n', at);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    return messages.substr(from, messages.find('\n', at) - from);
}

// What the program loads and works with, but is hardly meant, in a shipped
// source that otherwise draws no warning: a compile names the entry in a
// warning and writes the file; a strict one takes the warning for an error
// and writes nothing.
TEST_F(DefsCli, StrictRefusesWhatOnlyDrawsAWarning) {
    const struct {
        const char* shipped;
        std::string from;
        std::string to;
        const char* output_name;
        std::string what;
    } cases[] = {
        {ETACS_MENU_SOURCE, "shortcut = \"Alt+P\"", "shortcut = \"none\"", "OUT.MNU",
         "menu 5 (\"Port/Test\"): has no shortcut, so a click on it reports no key"},
        {ETACS_EDITOR_SOURCE, "  row = 1\n", "  row = 1\n  click_key = \"Tab\"\n", "OUT.EDT",
         "page 1 field 1 (\"Country 1 on (A)\"): has click key \"Tab\", a key the editor moves "
         "between fields with"},
    };
    for (const auto& c : cases) {
        std::string text = test::ReadText(c.shipped);
        ASSERT_NE(text.find(c.from), std::string::npos) << c.from;
        text.replace(text.find(c.from), c.from.size(), c.to);
        Write("source.toml", text);
        const std::string source = Path("source.toml");
        EXPECT_EQ(Run({"compile", source, "-o", Path(c.output_name)}), 0) << err_.str();
        const std::string warned = LineSaying(err_.str(), c.what);
        EXPECT_EQ(warned.rfind(source + ":", 0), 0u) << err_.str();
        EXPECT_NE(warned.find(": warning: " + c.what), std::string::npos) << err_.str();
        EXPECT_TRUE(fs::exists(Path(c.output_name)));
        fs::remove(Path(c.output_name));

        EXPECT_EQ(Run({"compile", "--strict", source, "-o", Path(c.output_name)}), 1);
        const std::string refused = LineSaying(err_.str(), c.what);
        EXPECT_EQ(refused, std::string(warned).erase(warned.find("warning: "), 9)) << err_.str();
        EXPECT_EQ(err_.str(), refused + "\n");
        EXPECT_FALSE(fs::exists(Path(c.output_name)));
    }
}

// A source that asks to skip the rules cannot promise to draw no warning.
TEST_F(DefsCli, StrictChecksTheRulesOfAnUncheckedSource) {
    Write("menu.toml", "unchecked = true\n" + std::string(kInfoMenu));
    EXPECT_EQ(Run({"compile", Path("menu.toml")}), 0) << err_.str();
    EXPECT_EQ(Run({"compile", Path("menu.toml"), "--strict"}), 1);
    EXPECT_NE(err_.str().find(Path("menu.toml") +
                              ": there is no menu 2; the program has it for the telephone"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(out_.str(), "");
}

TEST_F(DefsCli, TheShippedSourcesCompileStrictly) {
    const std::vector<std::vector<std::string_view>> commands = {
        {"compile", "--strict", ETACS_MENU_SOURCE},
        {"compile", "--strict", ETACS_EDITOR_SOURCE},
        {"compile", "--strict", ETACS_CONFIGURATION_SOURCE, "--editor", ETACS_EDITOR_FILE},
    };
    for (const auto& args : commands) {
        EXPECT_EQ(Run(args), 0) << args[2];
        EXPECT_EQ(err_.str(), "") << args[2];
        EXPECT_NE(out_.str(), "") << args[2];
    }
}

TEST_F(DefsCli, TheBuiltToolReportsOnStandardError) {
    Write("SHORT.MNU", std::string(37, '\0'));
    const std::string command = std::string(ETACS_DEFS_TOOL) + " decompile " + Path("SHORT.MNU") +
                                " >" + Path("out.txt") + " 2>" + Path("err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read("out.txt"), "");
    EXPECT_NE(Read("err.txt").find("SHORT.MNU: record 0 (byte 0)"), std::string::npos);

    Write("menu.toml", kSource);
    const std::string compile = std::string(ETACS_DEFS_TOOL) + " compile " + Path("menu.toml") +
                                " -o " + Path("OUT.MNU") + " 2>" + Path("err.txt");
    EXPECT_EQ(std::system(compile.c_str()), 0);
    EXPECT_EQ(Read("OUT.MNU").size(), 4 * 38u);
}

}  // namespace
}  // namespace etacs::defs
