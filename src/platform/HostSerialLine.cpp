#include "platform/HostSerialLine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/Signals.h"
#include "platform/TerminalInUse.h"

namespace etacs::platform {

namespace {

// A program that polls the MSR in a loop would otherwise make one ioctl per
// read; modem lines do not change faster than this matters.
constexpr std::int64_t kModemCacheUs = 10'000;

struct Speed {
    std::uint32_t baud;
    speed_t code;
};
constexpr Speed kSpeeds[] = {
    {50, B50},       {75, B75},         {110, B110},   {134, B134},     {150, B150},
    {200, B200},     {300, B300},       {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600}, {19200, B19200}, {38400, B38400},
    {57600, B57600}, {115200, B115200},
};

// A divisor that gives no standard rate gets the nearest one by ratio (7,
// 16457 baud, becomes 19200): termios speaks standard rates only, and so
// does the telephone.
speed_t NearestSpeed(std::uint32_t baud) {
    speed_t best = B115200;
    double best_ratio = 0;
    for (const Speed& s : kSpeeds) {
        const double ratio =
            baud < s.baud ? static_cast<double>(baud) / s.baud : static_cast<double>(s.baud) / baud;
        if (ratio > best_ratio) {
            best_ratio = ratio;
            best = s.code;
        }
    }
    return best;
}

tcflag_t DataBitsFlag(std::uint8_t bits) {
    switch (bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

tcflag_t ParityFlags(Parity parity) {
    switch (parity) {
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Even:
        return PARENB;
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    case Parity::Space:
        return PARENB | CMSPAR;
    case Parity::None:
        break;
    }
    return 0;
}

std::int64_t MonotonicUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string OpenReason(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
        return "permission denied (is the user in the dialout group?)";
    case EBUSY:
    case EWOULDBLOCK:
        return "busy (another program holds the port)";
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case EIO:
        return "no such device";
    case ENOTTY:
    case EISDIR:
        return "not a serial device";
    default:
        return std::strerror(err);
    }
}

// The slaves of Unix 98 ptys.
bool IsPty(dev_t device) {
    return major(device) >= 136 && major(device) <= 143;
}

}  // namespace

HostSerialLine::HostSerialLine(std::string path) : path_(std::move(path)) {}

bool HostSerialLine::IsGone(int err) {
    return err == EIO || err == ENXIO || err == ENODEV || err == EBADF;
}

HostSerialLine::~HostSerialLine() {
    Close();
}

bool HostSerialLine::Fail(const std::string& reason) {
    failure_ = path_ + (went_away_ ? ": the device went away and is not back (" + reason + ")"
                                   : ": " + reason);
    return false;
}

bool HostSerialLine::Open() {
    if (fd_ >= 0) return true;
    failure_.clear();
    // Non-blocking: a plain open of a modem port waits for carrier.
    fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Fail(OpenReason(errno));
    struct stat st {};
    device_ = fstat(fd_, &st) == 0 ? st.st_rdev : 0;
    if (gone_pty_ && device_ == *gone_pty_) {
        // Its name now belongs to someone else's terminal, which must keep
        // its modes and its input.
        ::close(fd_);
        fd_ = -1;
        return Fail("its name is another terminal's now");
    }
    if (!TakeDevice()) {
        if (restore_slot_ >= 0) UnregisterAsyncRestore(restore_slot_);
        restore_slot_ = -1;
        if (locked_) (void)flock(fd_, LOCK_UN);
        locked_ = false;
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    dead_ = false;
    went_away_ = false;
    gone_pty_.reset();
    has_modem_lines_ = true;
    applied_outputs_.reset();
    inputs_cached_ = false;
    if (wanted_) ApplySettings(*wanted_);
    if (wanted_outputs_) ApplyModemOutputs(*wanted_outputs_);
    return true;
}

bool HostSerialLine::TakeDevice() {
    if (tcgetattr(fd_, &saved_) != 0) return Fail(OpenReason(errno));
    // Before anything is set or written: the terminal stays as its user has
    // it.
    switch (TerminalUseOf(fd_)) {
    case TerminalUse::Own:
        return Fail("the program's own terminal, not a serial line");
    case TerminalUse::OtherSession:
        return Fail("a terminal in use by another session, not a serial line");
    case TerminalUse::Free:
        break;
    }
    // Another program's exclusive mode keeps other users out but lets root
    // in; it is honoured here whoever runs this program.
    int exclusive = 0;
    if (ioctl(fd_, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) return Fail(OpenReason(EBUSY));
    // The lock covers a second instance of this program, root or not.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0)
        return Fail(OpenReason(errno == EWOULDBLOCK ? EBUSY : errno));
    locked_ = true;
    exclusive_set_ = ioctl(fd_, TIOCEXCL) == 0;
    restore_slot_ = RegisterAsyncRestore(&HostSerialLine::RestoreFromSignal, this);

    termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    // VMIN 1, not 0: with VMIN 0 a non-blocking read of an idle tty returns
    // 0, the same answer a hung-up tty gives. With 1 the idle case is EAGAIN.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &raw) != 0) return Fail(OpenReason(errno));
    current_ = raw;
    return true;
}

void HostSerialLine::RestoreFromSignal(void* self) {
    const auto* line = static_cast<const HostSerialLine*>(self);
    const int saved_errno = errno;
    if (line->fd_ >= 0) (void)tcsetattr(line->fd_, TCSANOW, &line->saved_);
    errno = saved_errno;
}

void HostSerialLine::Close() {
    if (fd_ < 0) return;
    if (!dead_) {
        FlushOut();
        EndBreak();
    }
    // Drained first, so the last bytes leave at the speed they were sent at;
    // a device that has gone away would never drain.
    (void)tcsetattr(fd_, dead_ ? TCSANOW : TCSADRAIN, &saved_);
    if (restore_slot_ >= 0) UnregisterAsyncRestore(restore_slot_);
    restore_slot_ = -1;
    // Only the exclusive mode this program set is its to clear.
    if (exclusive_set_) (void)ioctl(fd_, TIOCNXCL);
    exclusive_set_ = false;
    if (locked_) (void)flock(fd_, LOCK_UN);
    locked_ = false;
    ::close(fd_);
    fd_ = -1;
    dead_ = false;
    out_.clear();
    in_.clear();
    last_delivered_us_.reset();
    break_end_us_.reset();
}

void HostSerialLine::Configure(const LineSettings& settings) {
    LineSettings next = settings;
    if (next.baud == 0 && wanted_) next.baud = wanted_->baud;
    wanted_ = next;
    if (fd_ >= 0 && !dead_) ApplySettings(next);
}

void HostSerialLine::ApplySettings(const LineSettings& settings) {
    termios next = current_;
    next.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    next.c_cflag |= DataBitsFlag(settings.data_bits) | ParityFlags(settings.parity);
    if (settings.stop_bits >= 2) next.c_cflag |= CSTOPB;
    if (settings.baud != 0) {
        const speed_t speed = NearestSpeed(settings.baud);
        cfsetispeed(&next, speed);
        cfsetospeed(&next, speed);
    }
    if (next.c_cflag == current_.c_cflag && cfgetispeed(&next) == cfgetispeed(&current_) &&
        cfgetospeed(&next) == cfgetospeed(&current_))
        return;
    // What is still queued here would go out at the new speed; the kernel's
    // part is drained by TCSADRAIN.
    FlushOut();
    int result = 0;
    do {
        result = tcsetattr(fd_, TCSADRAIN, &next);
    } while (result != 0 && errno == EINTR);
    settings_unapplied_ = false;
    if (result == 0) {
        current_ = next;
    } else if (IsGone(errno)) {
        GoSilent();
    } else {
        // The UART believes the line runs at its new speed: a setting the
        // device refused now is tried again until it takes, never forgotten.
        settings_unapplied_ = true;
    }
}

void HostSerialLine::SetModemOutputs(ModemOutputs outputs) {
    wanted_outputs_ = outputs;
    if (fd_ >= 0 && !dead_) ApplyModemOutputs(outputs);
}

void HostSerialLine::ApplyModemOutputs(ModemOutputs outputs) {
    if (!has_modem_lines_ || applied_outputs_ == outputs) return;
    int raise = 0;
    int drop = 0;
    (outputs.dtr ? raise : drop) |= TIOCM_DTR;
    (outputs.rts ? raise : drop) |= TIOCM_RTS;
    if (raise != 0 && ioctl(fd_, TIOCMBIS, &raise) != 0) return NoteModemError(errno);
    if (drop != 0 && ioctl(fd_, TIOCMBIC, &drop) != 0) return NoteModemError(errno);
    applied_outputs_ = outputs;
    // A cable that loops DTR back to DSR must show the change at once.
    inputs_cached_ = false;
}

// A pty answers ENOTTY, some adapters EINVAL: the device has no modem lines
// and asking again would only fail again.
void HostSerialLine::NoteModemError(int err) {
    if (IsGone(err)) {
        GoSilent();
    } else {
        has_modem_lines_ = false;
    }
}

ModemInputs HostSerialLine::GetModemInputs() {
    // No modem lines (a pty) or no device: every input low, which is what
    // the UART would see with nothing driving its pins.
    if (fd_ < 0 || dead_ || !has_modem_lines_) return {};
    const std::int64_t now_us = MonotonicUs();
    if (inputs_cached_ && now_us - inputs_read_at_us_ < kModemCacheUs) return cached_inputs_;
    int bits = 0;
    if (ioctl(fd_, TIOCMGET, &bits) != 0) {
        NoteModemError(errno);
        return {};
    }
    cached_inputs_ = ModemInputs{.cts = (bits & TIOCM_CTS) != 0,
                                 .dsr = (bits & TIOCM_DSR) != 0,
                                 .ri = (bits & TIOCM_RI) != 0,
                                 .dcd = (bits & TIOCM_CD) != 0};
    inputs_cached_ = true;
    inputs_read_at_us_ = now_us;
    return cached_inputs_;
}

void HostSerialLine::GoSilent() {
    if (dead_) return;
    dead_ = true;
    went_away_ = true;
    if (IsPty(device_)) gone_pty_ = device_;
    out_.clear();
    break_end_us_.reset();
    inputs_cached_ = false;
    failure_ = path_ + ": the device went away";
}

}  // namespace etacs::platform
