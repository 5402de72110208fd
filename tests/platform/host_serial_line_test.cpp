/*
 * Exercises the serial line on a real tty, using a pseudo-terminal whose master the test holds in
 * place of the remote device, and then the choice of line from environment values. Bytes sent by
 * the line are read from the master; bytes written there reach the line through Service, and
 * Receive hands them out at the pace of the simulated time passed in. Closing the master plays the
 * part of a device being unplugged. Tests pass times as plain numbers, so only the waits on the
 * kernel take real time.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/HostSerialLine.h"
#include "platform/LineSelection.h"
#include "support/CookedPty.h"
namespace etacs::platform {
namespace {

// Upper bound for a pty to hand bytes across; reached only when a test fails.
constexpr int kWaitMs = 2000;

// A pty of our own: the test keeps the master, the line opens the slave.
class HostSerialLineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(support::OpenCookedPty(master_, path_, before_)); }
    void TearDown() override {
        // After CloseMaster the member is -1. Closing the old number again could hit a descriptor
        // opened since.
        if (master_ >= 0) close(master_);
    }

    void CloseMaster() {
        close(master_);
        master_ = -1;
    }

    // Waits, with a limit, for the line's descriptors to be ready; then
    // services it as the platform's idle wait would.
    static bool WaitAndService(HostSerialLine& line, std::int64_t now_us) {
        std::vector<pollfd> fds;
        line.AddPollFds(fds);
        // With no descriptors there is nothing to wait for, and the line is serviced at once.
        if (!fds.empty()) poll(fds.data(), fds.size(), kWaitMs);
        return line.Service(now_us);
    }

    // Reads the master until count bytes came or nothing comes any more.
    std::string ReadMaster(std::size_t count, HostSerialLine* line = nullptr) {
        std::string got;
        char buf[4096];
        while (got.size() < count) {
            // Reading makes room in the kernel's buffer, and servicing lets the line send what it
            // had to hold back.
            if (line) line->Service(0);
            pollfd p{master_, POLLIN, 0};
            // A timeout or error ends the loop, so missing bytes show up as a short string in the
            // caller's comparison instead of a hang.
            if (poll(&p, 1, kWaitMs) <= 0) break;
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    // Takes what is there now and does not wait for more, thanks to the zero timeout.
    void DrainMaster() {
        char buf[4096];
        pollfd p{master_, POLLIN, 0};
        while (poll(&p, 1, 0) > 0 && read(master_, buf, sizeof buf) > 0) {
        }
    }

    // On Linux, asking the master for its modes gives those of the slave side. The test can thus
    // see what the line set without opening the port a second time.
    termios MasterModes() const {
        termios t{};
        EXPECT_EQ(tcgetattr(master_, &t), 0);
        return t;
    }

    int master_ = -1;
    std::string path_;
    termios before_{};
};

TEST_F(HostSerialLineTest, BytesPassBothWaysAndArriveOneCharacterTimeApart) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    EXPECT_TRUE(line.IsOpen());
    // In a cooked tty the newline would come out as return and newline, three characters becoming
    // four.
    for (char c : std::string("hi\n")) line.Transmit(static_cast<std::uint8_t>(c), 0);
    EXPECT_EQ(ReadMaster(3), "hi\n") << "raw: no newline translation";

    ASSERT_EQ(write(master_, "ABCD", 4), 4);
    ASSERT_TRUE(WaitAndService(line, 1000));
    constexpr std::int64_t kCharUs = 1000;
    // next_due_us is the time at which the next waiting character is complete, read after the
    // Receive of the same step.
    struct Step {
        std::int64_t now_us;
        int expected;  // -1: nothing yet
        std::int64_t next_due_us;
    };
    // Read at 1000 in one burst: A at once, B one character later; C, asked
    // for late, was due at 3000, so D follows from there, not from the call.
    const Step steps[] = {
        {1000, 'A', 2000}, {1000, -1, 2000},    {1999, -1, 2000},   {2000, 'B', 3000},
        {5000, 'C', 4000}, {5000, 'D', kNever}, {5000, -1, kNever},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.now_us);
        // At 5000 two calls succeed in a row: C was complete at 3000 and D at 4000, both already
        // past. The third finds nothing left.
        const auto c = line.Receive(s.now_us, kCharUs);
        ASSERT_EQ(c.has_value(), s.expected >= 0);
        if (c) {
            EXPECT_EQ(c->byte, s.expected);
            EXPECT_FALSE(c->parity_error || c->framing_error || c->is_break);
        }
        const auto next = line.Ahead(0);
        EXPECT_EQ(next ? next->end_us : kNever, s.next_due_us);
        if (s.expected == 'A') {
            // With A taken, B, C and D stand at 0, 1 and 2. B ends at 2000, so D ends two
            // characters later, at 4000, and index 3 is past the end.
            ASSERT_TRUE(line.Ahead(2));
            EXPECT_EQ(line.Ahead(2)->c.byte, 'D');
            EXPECT_EQ(line.Ahead(2)->end_us, 4000) << "each a character after the one before";
            EXPECT_FALSE(line.Ahead(3));
        }
    }
    EXPECT_EQ(line.NextDueUs(), kNever) << "no break: nothing of the line's own";
    EXPECT_FALSE(line.IsSilent()) << "an idle tty is not a hung-up one";
}

TEST_F(HostSerialLineTest, ConfigureSetsTheSpeedTheMasterSees) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    struct Case {
        LineSettings settings;
        speed_t speed;
        bool two_stop_bits;
    };
    const Case cases[] = {
        {{9600, 8, 1, Parity::None}, B9600, false},
        {{1200, 7, 2, Parity::Even}, B1200, true},
        {{0, 8, 1, Parity::None}, B1200, false},            // divisor 0 keeps the speed
        {{115200 / 7, 8, 1, Parity::None}, B19200, false},  // nearest standard rate
        {{110, 8, 1, Parity::Mark}, B110, false},
        {{250000, 8, 1, Parity::None}, B115200, false},
    };
    // The order of the cases matters: divisor 0 expects 1200 because the case before it set that.
    // 115200 / 7 is 16457, which is 2743 from 19200 but 6857 from 9600. 250000 comes down to
    // 115200.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.baud);
        line.Configure(c.settings);
        const termios t = MasterModes();
        // Only speed and stop bits are compared. A Linux pty forces eight data bits and no parity,
        // so those settings cannot be seen here.
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.two_stop_bits);
        // CLOCAL makes the tty ignore the carrier signal, so a cable without it does not count as
        // a hang-up.
        EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    }
}

TEST_F(HostSerialLineTest, ConfigureWithUnchangedSettingsLeavesTheTtyAlone) {
    // In packet mode with EXTPROC, every change of the slave's modes wakes
    // the master with TIOCPKT_IOCTL.
    termios t = MasterModes();
    t.c_lflag |= EXTPROC;
    ASSERT_EQ(tcsetattr(master_, TCSANOW, &t), 0);
    int on = 1;
    // From here on, status packets as well as data make the master readable.
    ASSERT_EQ(ioctl(master_, TIOCPKT, &on), 0);
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    const LineSettings settings{9600, 8, 1, Parity::None};
    line.Configure(settings);
    DrainMaster();  // the packets of Open and the first Configure
    line.Configure(settings);
    // Speed 0 means the present one, so this is 9600 again and must count as unchanged.
    line.Configure({0, 8, 1, Parity::None});
    pollfd p{master_, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0) << "no packet: nothing was set";
    // The counter-check: without it, the silence above could also mean that mode changes are not
    // reported at all.
    line.Configure({4800, 8, 1, Parity::None});
    EXPECT_EQ(poll(&p, 1, kWaitMs), 1) << "a real change does reach the tty";
}

TEST_F(HostSerialLineTest, CloseRestoresTheModesFoundAtOpen) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    line.Configure({9600, 8, 2, Parity::None});
    // Shows that Open did change the modes, so that finding the old ones below means something.
    ASSERT_EQ(MasterModes().c_lflag & ICANON, 0u) << "raw while open";
    line.Close();
    // Closing twice must do no harm; the modes are compared after the second call.
    line.Close();
    EXPECT_FALSE(line.IsOpen());
    const termios after = MasterModes();
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_oflag, before_.c_oflag);
    EXPECT_EQ(after.c_cflag, before_.c_cflag);
    // 9600 was configured, so 2400 shows that the speed went back along with the flags.
    EXPECT_EQ(cfgetospeed(&after), B2400);
}

TEST_F(HostSerialLineTest, ASecondUserIsToldThePortIsBusyEvenAsRoot) {
    HostSerialLine first(path_);
    HostSerialLine second(path_);
    ASSERT_TRUE(first.Open()) << first.Failure();
    // Exclusive mode alone does not keep root out, as the kernel lets a privileged process open
    // such a tty. The line has to detect the other user itself.
    EXPECT_FALSE(second.Open());
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.Failure(), path_ + ": busy (another program holds the port)");
    first.Close();
    EXPECT_TRUE(second.Open()) << "the lock goes with the close: " << second.Failure();
    // A successful Open clears the message left by the failed one.
    EXPECT_EQ(second.Failure(), "");
}

// Another program that holds the port exclusively (TIOCEXCL) keeps this
// one out even as root, and keeps its exclusive mode when this one gives up.
TEST_F(HostSerialLineTest, AnotherProgramsExclusiveUseIsHonoured) {
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal, and O_NONBLOCK keeps
    // open from waiting for a carrier.
    const int other = open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(other, 0);
    ASSERT_EQ(ioctl(other, TIOCEXCL), 0);
    HostSerialLine line(path_);
    EXPECT_FALSE(line.Open());
    EXPECT_EQ(line.Failure(), path_ + ": busy (another program holds the port)");
    // Exclusive mode belongs to the tty and not to one descriptor, so a Close that cleared it here
    // would strip the other program of its protection.
    line.Close();
    int exclusive = 0;
    ASSERT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0) << "the other program's exclusive mode was cleared";
    ASSERT_EQ(ioctl(other, TIOCNXCL), 0);
    close(other);
    // The same object can try again once the port is free.
    EXPECT_TRUE(line.Open()) << line.Failure();
}

TEST(HostSerialLine, OpenFailuresNameThePathAndTheCause) {
    // The process number in the name keeps test runs side by side from sharing the file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("etacs-not-a-tty-" + std::to_string(getpid()));
    std::ofstream(file) << "x";
    struct Case {
        std::string path;
        std::string reason;
    };
    // The path is missing, a regular file, or a character device that is no tty. The last two must
    // give the same reason.
    const Case cases[] = {
        {"/nonexistent/ttyUSB9", "no such device"},
        {file.string(), "not a serial device"},
        {"/dev/null", "not a serial device"},
    };
    for (const Case& c : cases) {
        HostSerialLine line(c.path);
        EXPECT_FALSE(line.Open());
        EXPECT_FALSE(line.IsOpen());
        EXPECT_EQ(line.Failure(), c.path + ": " + c.reason);
    }
    std::filesystem::remove(file);
}

TEST_F(HostSerialLineTest, AVanishedDeviceMakesTheLineSilent) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    // Closing the master hangs up the slave, which wakes the poll in WaitAndService.
    CloseMaster();
    EXPECT_TRUE(WaitAndService(line, 0)) << "going silent is a change";
    EXPECT_TRUE(line.IsSilent());
    EXPECT_EQ(line.Failure(), path_ + ": the device went away");
    std::vector<pollfd> fds;
    line.AddPollFds(fds);
    EXPECT_TRUE(fds.empty()) << "a hung-up descriptor would wake the idle wait for ever";
    // The change is reported once. A second Service has nothing new to tell.
    EXPECT_FALSE(line.Service(1));
    // From here to NextDueUs, a silent line must accept the calls of a caller that has not noticed
    // yet: output and settings go nowhere, nothing arrives, and the break leaves no timer behind.
    line.Transmit('x', 2);
    line.SendBreak(2, 1000);
    line.Configure({9600, 8, 1, Parity::None});
    EXPECT_EQ(line.Receive(3000, 100), std::nullopt);
    EXPECT_EQ(line.GetModemInputs(), ModemInputs{});
    EXPECT_EQ(line.NextDueUs(), kNever);
    line.Close();
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.Failure(), path_ + ": the device went away") << "kept for the report at the end";
}

// A pty that hung up never comes back, and the kernel hands its number to
// the next pty made: often a terminal window. Opening that as the port
// would set it raw and take its keys.
TEST_F(HostSerialLineTest, TheNumberOfAVanishedPtyIsLeftToTheTerminalThatGetsIt) {
    // New ptys get the lowest free number: the one just freed, unless
    // another program is quicker; then the whole of it again on a new pty.
    constexpr int kAttempts = 20;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (attempt > 0) {
            // The last attempt closed its master, so a retry needs a new pair, and path_ then
            // names the new one.
            ASSERT_TRUE(support::OpenCookedPty(master_, path_, before_));
        }
        HostSerialLine line(path_);
        ASSERT_TRUE(line.Open()) << line.Failure();
        CloseMaster();
        WaitAndService(line, 0);
        ASSERT_TRUE(line.IsSilent());
        // The slave must be closed too, since the number is not free while either end is open.
        line.Close();
        std::vector<int> masters;
        int other = -1;
        termios before{};
        // The masters are kept open during the search. If they were closed at once, the next pty
        // could get the same number again and the loop would not move on.
        for (int i = 0; i < 64 && other < 0; ++i) {
            int master = -1;
            std::string path;
            termios t{};
            ASSERT_TRUE(support::OpenCookedPty(master, path, t));
            masters.push_back(master);
            if (path == path_) {
                other = master;
                before = t;
            }
        }
        if (other >= 0) {
            // The same object is opened again, so it can know that its device vanished, although
            // the path now leads to a working tty.
            EXPECT_FALSE(line.Open());
            EXPECT_EQ(line.Failure(), path_ +
                                          ": the device went away and is not back (its name is "
                                          "another terminal's now)");
            // The refusal must come before any mode is set: the new owner's terminal has to look
            // as it did when it was made.
            termios after{};
            ASSERT_EQ(tcgetattr(other, &after), 0);
            EXPECT_EQ(after.c_lflag, before.c_lflag);
            EXPECT_EQ(after.c_iflag, before.c_iflag);
        }
        for (const int m : masters) close(m);
        // One attempt in which the number came back is enough. Otherwise the masters are closed
        // and all of it is tried again.
        if (other >= 0) return;
    }
    FAIL() << "no new pty was given the vanished one's number in " << kAttempts << " tries";
}

TEST_F(HostSerialLineTest, APtyHasNoModemLinesAndThatIsNoError) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    // The kernel has no modem signals for a pty and refuses the request. The line must take that
    // as a missing feature, stay open and go on sending, as the last lines check.
    line.SetModemOutputs({.dtr = true, .rts = true});
    EXPECT_FALSE(line.HasModemLines());
    EXPECT_EQ(line.GetModemInputs(), ModemInputs{});
    line.SetModemOutputs({.dtr = false, .rts = true});
    EXPECT_FALSE(line.IsSilent());
    EXPECT_EQ(line.Failure(), "");
    line.Transmit('k', 0);
    EXPECT_EQ(ReadMaster(1), "k");
}

TEST_F(HostSerialLineTest, BytesTheKernelCannotTakeYetAreKeptInOrder) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    std::string sent;
    auto send = [&] {
        // Running through the alphabet makes a swapped, lost or doubled byte visible in the
        // comparison.
        const char c = static_cast<char>('a' + sent.size() % 26);
        line.Transmit(static_cast<std::uint8_t>(c), 0);
        sent += c;
    };
    // Until the kernel's buffer is full and the line asks to hear of POLLOUT.
    auto waiting_for_room = [&] {
        // The line asks for POLLOUT while it holds bytes the kernel did not take, so this tells
        // from outside whether its own queue is in use.
        std::vector<pollfd> fds;
        line.AddPollFds(fds);
        return fds.size() == 1 && (fds[0].events & POLLOUT) != 0;
    };
    while (!waiting_for_room() && sent.size() < (1u << 20)) send();
    ASSERT_TRUE(waiting_for_room());
    // These are sent while older bytes are still waiting, so they must line up behind them and not
    // be written past them.
    for (int i = 0; i < 1000; ++i) send();
    EXPECT_EQ(ReadMaster(sent.size(), &line), sent);
    // POLLOUT has to be dropped once the queue is empty, or a writable descriptor would end every
    // idle wait at once.
    EXPECT_FALSE(waiting_for_room());
}

TEST_F(HostSerialLineTest, ABreakEndsOnItsOwnTimer) {
    HostSerialLine line(path_);
    ASSERT_TRUE(line.Open()) << line.Failure();
    line.SendBreak(1000, 500);
    EXPECT_EQ(line.NextDueUs(), 1500);
    // The end is counted from the later call, 1200 + 500 = 1700, not added to the old end of 1500.
    line.SendBreak(1200, 500);
    EXPECT_EQ(line.NextDueUs(), 1700) << "a second break extends the first";
    // One microsecond early, the break must still be running; at 1700 it ends and the timer is
    // gone.
    line.Service(1699);
    EXPECT_EQ(line.NextDueUs(), 1700);
    line.Service(1700);
    EXPECT_EQ(line.NextDueUs(), kNever);
}

TEST(LineSelection, EnvironmentValuesChooseTheLine) {
    struct Case {
        int com;
        const char* value;
        LineChoice expected;
    };
    const Case cases[] = {
        {1, nullptr, {LineKind::Host, "/dev/ttyS0"}},
        {2, nullptr, {LineKind::Host, "/dev/ttyS1"}},
        {1, "", {LineKind::Host, "/dev/ttyS0"}},
        {2, "", {LineKind::Host, "/dev/ttyS1"}},
        {1, "none", {LineKind::None, ""}},
        {2, "NONE", {LineKind::None, ""}},
        {1, "sim", {LineKind::Sim, ""}},
        {2, "Sim", {LineKind::Sim, ""}},
        {1, "/dev/ttyUSB0", {LineKind::Host, "/dev/ttyUSB0"}},
        {2, "./none", {LineKind::Host, "./none"}},
        {1, "simulator", {LineKind::Host, "simulator"}},
    };
    // An empty value counts as unset, and COM1 is then ttyS0. The words none and sim are matched
    // whole and without regard to case, so "simulator" is taken as a path, and "./none" is the way
    // to name a device file called none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        const LineChoice got = ChooseLine(c.com, c.value);
        EXPECT_EQ(got.kind, c.expected.kind);
        EXPECT_EQ(got.path, c.expected.path);
    }
    EXPECT_STREQ(LineEnvironmentName(1), "ETACS_COM1");
    EXPECT_STREQ(LineEnvironmentName(2), "ETACS_COM2");
}

TEST(LineSelection, MakeLineBuildsTheChosenKindWithoutOpeningIt) {
    const auto none = MakeLine(1, "none", {});
    EXPECT_NE(dynamic_cast<NoLine*>(none.get()), nullptr);
    EXPECT_EQ(none->Failure(), "");

    // The path does not exist, yet no failure may come from making the line: the device is touched
    // in Open.
    const auto host = MakeLine(1, "/nonexistent/ttyACM7", {});
    const auto* host_line = dynamic_cast<HostSerialLine*>(host.get());
    ASSERT_NE(host_line, nullptr);
    EXPECT_EQ(host_line->Path(), "/nonexistent/ttyACM7");
    EXPECT_FALSE(host->IsOpen());

    SerialLine* made = nullptr;
    const SimLineMaker maker = [&] {
        auto line = std::make_unique<NoLine>();
        // Ownership leaves with the return, so only the address is noted. Comparing it below shows
        // that MakeLine hands on the very line the maker built.
        made = line.get();
        return line;
    };
    const auto sim = MakeLine(2, "sim", maker);
    EXPECT_EQ(sim.get(), made);
}

TEST(LineSelection, SimWithoutATelephoneSaysSo) {
    const SimLineMaker gives_nothing = [] { return std::unique_ptr<SerialLine>(); };
    // Covers a maker that is not set, which would throw if called, and one that returns null. Both
    // must still yield a line that can be used, whose Open fails with a message naming the
    // variable and its value.
    for (const SimLineMaker& maker : {SimLineMaker{}, gives_nothing}) {
        const auto line = MakeLine(2, "sim", maker);
        EXPECT_FALSE(line->Open());
        EXPECT_EQ(line->Failure(), "ETACS_COM2=sim: the simulated telephone is not available");
    }
}

}  // namespace
}  // namespace etacs::platform
