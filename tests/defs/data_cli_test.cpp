// Data files on the command line: the editor definition they need, found
// as the program finds it or named, and their kind told by content.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "CliFixture.h"
#include "DefsTestSupport.h"

namespace etacs::defs {
namespace {

namespace fs = std::filesystem;
using DefsDataCli = test::CliFixture;

// The build supplies the path as a macro. The tests hand it over in both forms the option takes,
// "--editor FILE" and "--editor=FILE".
const std::string kEditor = ETACS_EDITOR_FILE;

TEST_F(DefsDataCli, DataFilesComeBackWhateverTheirName) {
    const std::string editor = "--editor=" + kEditor;
    ASSERT_EQ(
        Run({"compile", ETACS_CONFIGURATION_SOURCE, "--editor", kEditor, "-o", Path("OUT.CNF")}), 0)
        << err_.str();
    const std::string file = Read("OUT.CNF");
    // 16 bytes of identification and 630 of data.
    ASSERT_EQ(file.size(), 646u);
    Write("configuration.bin", file);
    ASSERT_EQ(Run({"decompile", Path("configuration.bin"), editor, "-o", Path("back.toml")}), 0)
        << err_.str();
    EXPECT_NE(Read("back.toml").find("kind = \"configuration\""), std::string::npos);
    // The source says configuration, and a .SAV name must not turn it into station data: the
    // identifications differ, so the comparison below would fail.
    ASSERT_EQ(Run({"compile", Path("back.toml"), editor, "-o", Path("AGAIN.SAV")}), 0)
        << err_.str();
    EXPECT_EQ(Read("AGAIN.SAV"), file);

    Write("radio.toml", "kind = \"radio\"\ntrailing = \"1A\"\n");
    ASSERT_EQ(Run({"compile", Path("radio.toml"), editor, "-o", Path("STATION1.SAV")}), 0);
    ASSERT_EQ(Run({"decompile", Path("STATION1.SAV"), editor}), 0) << err_.str();
    EXPECT_NE(out_.str().find("kind = \"radio\"\n# Bytes after the data"), std::string::npos);
}

// Each case is one command line with its exit status and its whole error text. Status 1 is for
// trouble with the files, 2 for a command line that cannot be carried out as written.
TEST_F(DefsDataCli, WhatCannotBeDoneSaysWhy) {
    const std::string editor = "--editor=" + kEditor;
    // The kind alone makes a source that compiles, so the cases using it fail only over the
    // editor, the output name or the options.
    Write("cnf.toml", "kind = \"configuration\"\n");
    Write("menu.toml", "[[menu]]\n");
    // One byte short of a 76-byte editor record.
    Write("SHORT.EDT", std::string(75, '\0'));
    // 16 bytes of identification and 10 more make the 26 that the message counts.
    Write("SHORT.CNF", "Q7R2CONFGR1AU*U*" + std::string(10, '\0'));
    // As long as a whole configuration and named like a data file, but without an identification:
    // neither size nor name may stand in for it.
    Write("MENU.SAV", std::string(646, '\0'));
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"compile", Path("cnf.toml"), "--editor", Path("NONE.EDT")},
         1,
         Path("NONE.EDT") +
             ": cannot read the editor definition, whose fields a data file's source names: No "
             "such file or directory (--editor names another)\n"},
        {{"compile", Path("cnf.toml"), "--editor", Path("SHORT.EDT")},
         1,
         Path("SHORT.EDT") +
             ": record 0 (byte 0): the file ends 75 bytes into it; a record is 76 bytes\n"},
        {{"decompile", Path("SHORT.CNF"), editor},
         1,
         Path("SHORT.CNF") + ": the file ends after 26 of the 646 bytes of the configuration\n"},
        // No editor is looked for in a file that is no data file.
        {{"decompile", Path("MENU.SAV"), "--editor", Path("NONE.EDT")},
         1,
         Path("MENU.SAV") + ": is no data file: it starts with none of the identifications "
                            "\"Q7R2CONFGR1AU*U*\" (configuration), \"Q7R2DATA R1AU*U*\" (station "
                            "data) and \"Q7R2RADIOR1AU*U*\" (radio parameters)\n"},
        {{"compile", Path("cnf.toml"), editor, "-o", Path("OUT.MNU")},
         1,
         Path("cnf.toml") + ": holds telephone data, but " + Path("OUT.MNU") +
             " names menu definitions (*.MNU)\n"},
        {{"compile", Path("menu.toml"), "-o", Path("OUT.SAV")},
         1,
         Path("menu.toml") + ": holds menu definitions, but " + Path("OUT.SAV") +
             " names telephone data (*.CNF or *.SAV)\n"},
        {{"compile", Path("SHORT.CNF")},
         1,
         Path("SHORT.CNF") + ": is a binary data file; decompile it\n"},
        {{"decompile", Path("SHORT.CNF"), "-o", Path("OUT.SAV")},
         2,
         Path("OUT.SAV") + ": is a binary file's name; the source needs another\n"},
        {{"compile", Path("cnf.toml"), "--editor"},
         2,
         "etacs-defs: --editor needs a file name (--help tells more)\n"},
        {{"compile", Path("cnf.toml"), editor, editor},
         2,
         "etacs-defs: more than one editor file (--help tells more)\n"},
    };
    for (const auto& c : cases) {
        // The views point into the strings of the case, which outlive the call.
        const std::vector<std::string_view> args(c.args.begin(), c.args.end());
        EXPECT_EQ(Run(args), c.status) << c.args[1];
        // The text is compared whole, so one extra line fails the case; this relies on Run
        // starting with empty streams.
        EXPECT_EQ(err_.str(), c.message);
        EXPECT_EQ(out_.str(), "");
    }
    // A command refused over its output name must not leave a file under that name.
    EXPECT_FALSE(fs::exists(Path("OUT.MNU")));
    EXPECT_FALSE(fs::exists(Path("OUT.SAV")));
    // The other kinds do without an editor.
    Write("menu.toml",
          "[[menu]]\ntitle = \"Info\"\ncolumn = 3\nshortcut = \"Alt+I\"\n"
          "hot_letter = \"I\"\n  [[menu.item]]\n  number = 1\n  text = \"About\"\n"
          "  hot_letter = \"A\"\n[[menu]]\ntitle = \"Telephone\"\ncolumn = 10\n"
          "shortcut = \"Alt+T\"\nhot_letter = \"T\"\n  [[menu.item]]\n  number = 10\n"
          "  text = \"Quit program\"\n  hot_letter = \"Q\"\n");
    // NONE.EDT does not exist, so success shows that a menu source never has its editor opened,
    // even when one is named.
    EXPECT_EQ(Run({"compile", Path("menu.toml"), "--editor", Path("NONE.EDT")}), 0) << err_.str();
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("--editor EDITOR"), std::string::npos);
    EXPECT_NE(out_.str().find("RADPQ7R2.SAV"), std::string::npos);
}

// This runs the built tool as a process of its own, since the search depends on the current folder
// and on where the tool lies. No --editor is given.
TEST_F(DefsDataCli, TheToolFindsTheEditorInTheCurrentFolderThenBesideItself) {
    ASSERT_EQ(Run({"compile", ETACS_CONFIGURATION_SOURCE, "--editor", kEditor, "-o",
                   Path("TYPEQ7R2.CNF")}),
              0);
    // The tool must start in the test's folder for the search to begin there. Both streams go to
    // files because std::system hands back only a status.
    const std::string run = "cd " + dir_.string() + " && " + ETACS_DEFS_TOOL +
                            " decompile TYPEQ7R2.CNF >out.toml 2>err.txt";
    // The folder holds no editor yet, so this run can succeed only with the one beside the tool.
    int status = std::system(run.c_str());
    // WEXITSTATUS means something only for a process that ended by itself, so this is checked
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << Read("err.txt");
    EXPECT_NE(Read("out.toml").find("definition TYPEQ7R2.EDT shows them"), std::string::npos);

    // A broken editor makes the choice visible: the same command now fails, so the current folder
    // goes first, a lower-case name is found too, and the good editor beside the tool is not a
    // fallback.
    Write("typeq7r2.edt", std::string(75, '\0'));
    status = std::system(run.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Read("err.txt"),
              "typeq7r2.edt: record 0 (byte 0): the file ends 75 bytes into it; a record is 76 "
              "bytes\n");
}

// A file the tool writes is replaced as the program's saves replace theirs:
// it keeps its owner, group and mode; a symbolic link, a read-only file
// and one with other hard links are refused and left as they are; what a
// write killed before its end left beside the name goes.
TEST_F(DefsDataCli, AWrittenFileKeepsItsProtectionsAndWhatMayNotBeReplacedStays) {
    const std::string editor = "--editor=" + kEditor;
    auto compile = [&](const std::string& out) {
        return Run({"compile", ETACS_CONFIGURATION_SOURCE, editor, "-o", Path(out)});
    };
    Write("KEPT.CNF", "old");
    // Only root may give a file away, so owner and group are checked only when the tests run as
    // root.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Path("KEPT.CNF").c_str(), 4321, 8765), 0);
    }
    // Unlike the 0644 a new file gets under the common umask 022, so a mode that was not carried
    // over shows.
    ASSERT_EQ(::chmod(Path("KEPT.CNF").c_str(), 0640), 0);
    ASSERT_EQ(compile("KEPT.CNF"), 0) << err_.str();
    struct stat st {};
    ASSERT_EQ(::stat(Path("KEPT.CNF").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 646);
    // The mask drops the file type from st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 8765u);
    }

    Write("victim.txt", "victim");
    // The target is relative and resolves in the link's own folder.
    fs::create_symlink("victim.txt", Path("LINK.CNF"));
    Write("READONLY.CNF", "old");
    // Root could write here despite the mode, so the tool has to look at the mode itself for this
    // refusal to hold under any user.
    ASSERT_EQ(::chmod(Path("READONLY.CNF").c_str(), 0444), 0);
    Write("HARD.CNF", "old");
    fs::create_hard_link(Path("HARD.CNF"), Path("HARD2.CNF"));
    const struct {
        const char* file;
        const char* why;
    } refused[] = {
        {"LINK.CNF", "is a symbolic link"},
        {"READONLY.CNF", "is read-only"},
        {"HARD.CNF", "has other hard links"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(compile(r.file), 1) << r.file;
        EXPECT_EQ(err_.str(), Path(r.file) + ": cannot write: " + r.why + "\n");
    }
    EXPECT_TRUE(fs::is_symlink(Path("LINK.CNF")));
    EXPECT_EQ(Read("victim.txt"), "victim");
    EXPECT_EQ(Read("READONLY.CNF"), "old");
    // Both names share one file, so bytes written in place through HARD.CNF would show here.
    EXPECT_EQ(Read("HARD2.CNF"), "old");

    // A child that ends at once provides the number of a process that is surely gone. It must be
    // waited for: until then it still counts as existing.
    const pid_t ended = ::fork();
    // _exit leaves out the exit handlers and stream buffers copied from the test process.
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // The name of a temporary carries its target's name and the number of the process that wrote
    // it.
    const std::string stale = ".NEW.CNF." + std::to_string(ended) + ".0.tmp";
    Write(stale, "half");
    ASSERT_EQ(compile("NEW.CNF"), 0) << err_.str();
    EXPECT_FALSE(fs::exists(Path(stale)));

    // A link planted under the name the temporary would take is never
    // written through: the temporary is created, not opened.
    Write("planted-victim.txt", "victim");
    // Run works inside the test process, so the temporary would carry this process's own number.
    fs::create_symlink("planted-victim.txt",
                       Path(".PLANTED.CNF." + std::to_string(::getpid()) + ".0.tmp"));
    ASSERT_EQ(compile("PLANTED.CNF"), 0) << err_.str();
    EXPECT_EQ(Read("planted-victim.txt"), "victim");
    EXPECT_TRUE(fs::exists(Path("PLANTED.CNF")));
}

}  // namespace
}  // namespace etacs::defs
