/*
 * Checks that a terminal armed for restoring gets its modes and its leave sequence back when the
 * async restores run, and is left alone once disarmed. Each test opens a fresh pty: the slave end
 * is the terminal that is armed, made raw and restored, and the master end is where the bytes
 * written to it are read back. The order is arm, make raw, run the restores, then compare the
 * slave's flags and the master's text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "platform/Signals.h"
#include "platform/TerminalRestore.h"

namespace etacs::platform {
namespace {

// What a fatal-signal handler does, on a pty standing in for the terminal.
class TerminalRestoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios modes{};
        ASSERT_EQ(tcgetattr(slave_, &modes), 0);
        // Set explicitly, so that the later checks for ECHO and ICANON do not depend on the modes
        // a new pty starts with.
        modes.c_lflag |= ECHO | ICANON;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
    }
    void TearDown() override {
        close(slave_);
        close(master_);
    }
    void MakeRaw() {
        termios modes{};
        tcgetattr(slave_, &modes);
        cfmakeraw(&modes);
        tcsetattr(slave_, TCSANOW, &modes);
    }
    tcflag_t LocalFlags() {
        termios modes{};
        tcgetattr(slave_, &modes);
        return modes.c_lflag;
    }
    std::string ReadMaster() {
        // The slave is still open, so a blocking read would hang once the text is drained;
        // non-blocking, it fails and ends the loop.
        fcntl(master_, F_SETFL, O_NONBLOCK);
        std::string text;
        char buf[256];
        for (ssize_t n; (n = read(master_, buf, sizeof buf)) > 0;) text.append(buf, n);
        return text;
    }
    int master_ = -1;
    int slave_ = -1;
};

TEST_F(TerminalRestoreTest, CrashWritesTheStringAndPutsTheModesBack) {
    TerminalRestore restore(slave_);
    restore.Arm("\033[?1049l\033[23;0;0t");
    MakeRaw();
    RunAsyncRestores();
    EXPECT_EQ(LocalFlags() & (ECHO | ICANON), tcflag_t{ECHO | ICANON});
    const std::string written = ReadMaster();
    EXPECT_EQ(written, std::string(restore.Text()));
    for (const char* part :
         {"\033[0m", "\033[?25h", "\033[?1000l", "\033[?1003l", "\033[?1049l\033[23;0;0t"})
        EXPECT_NE(written.find(part), std::string::npos) << part + 1;
}

// Every mode the presenter sets is reset by a crash too: mouse, focus and
// Alt as an Esc prefix, and the keypad in its normal form.
TEST_F(TerminalRestoreTest, CrashTurnsOffEveryModeThePresenterSets) {
    TerminalRestore restore(slave_);
    restore.Arm(nullptr);
    const std::string on = std::string(kMouseModesOn) + std::string(kAltSendsEscOn);
    int checked = 0;
    // Cuts the string after each 'h' and looks for the same mode ending in 'l': ESC[?1003h would
    // have to be matched by ESC[?1003l.
    for (std::string_view rest = on; !rest.empty();) {
        const std::size_t end = rest.find('h');
        ASSERT_NE(end, std::string_view::npos);
        const std::string mode(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        EXPECT_NE(restore.Text().find(mode + "l"), std::string_view::npos) << mode.substr(1);
        ++checked;
    }
    // Keeps the loop from passing on too few modes; adding a mode means changing this number.
    EXPECT_EQ(checked, 4);
    EXPECT_NE(restore.Text().find(kKeypadLocal), std::string_view::npos);
    // The terminal's own keypad sequence where it has a usable one.
    restore.Arm(nullptr, "\033[?1l\033>\033[?66l");
    EXPECT_NE(restore.Text().find("\033[?1l\033>\033[?66l"), std::string_view::npos);
}

TEST_F(TerminalRestoreTest, MissingOrPaddedLeaveSequenceFallsBackToXterms) {
    TerminalRestore restore(slave_);
    for (const char* seq : {static_cast<const char*>(nullptr), "", "\033[?1049l$<50>"}) {
        restore.Arm(seq);
        EXPECT_NE(restore.Text().find("\033[?1049l"), std::string_view::npos);
        EXPECT_EQ(restore.Text().find("$<"), std::string_view::npos);
    }
}

// The inner block ends the object's life before the checks, so its destructor must leave the raw
// modes alone as well.
TEST_F(TerminalRestoreTest, DisarmedRestoreDoesNothing) {
    {
        TerminalRestore restore(slave_);
        restore.Arm(nullptr);
        restore.Disarm();
        MakeRaw();
        RunAsyncRestores();
    }
    EXPECT_EQ(LocalFlags() & (ECHO | ICANON), tcflag_t{0});
    EXPECT_EQ(ReadMaster(), "");
}

}  // namespace
}  // namespace etacs::platform
