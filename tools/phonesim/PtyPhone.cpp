#include "PtyPhone.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace etacs::phonesim {

namespace {

// Nobody on the slave: look again this often.
constexpr std::int64_t kReconnectPollUs = 50'000;
// The longest wait with nothing due, so a late signal still ends the run soon.
constexpr std::int64_t kMaxWaitUs = 500'000;
constexpr std::size_t kChunk = 256;
// While logging: how often the slave's speed is looked at. A speed change
// sends nothing the master could wait for.
constexpr std::int64_t kSpeedLookUs = 5'000;

struct Speed {
    speed_t code;
    std::uint32_t baud;
};
constexpr Speed kSpeeds[] = {
    {B50, 50},       {B75, 75},         {B110, 110},   {B134, 134},     {B150, 150},
    {B200, 200},     {B300, 300},       {B600, 600},   {B1200, 1200},   {B1800, 1800},
    {B2400, 2400},   {B4800, 4800},     {B9600, 9600}, {B19200, 19200}, {B38400, 38400},
    {B57600, 57600}, {B115200, 115200},
};

}  // namespace

PtyPhone::PtyPhone(Peer& peer) : peer_(peer) {}

PtyPhone::~PtyPhone() {
    if (master_ >= 0) ::close(master_);
}

bool PtyPhone::Open() {
    int slave = -1;
    std::array<char, 256> name{};
    termios raw{};
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&raw, B600);
    cfsetospeed(&raw, B600);
    if (openpty(&master_, &slave, name.data(), &raw, nullptr) != 0) {
        failure_ = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
        return false;
    }
    // Closed at once: the slave is the program's to open.
    ::close(slave);
    slave_path_ = name.data();
    (void)fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    (void)fcntl(master_, F_SETFD, FD_CLOEXEC);
    return true;
}

std::int64_t PtyPhone::NowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - start_).count();
}

// On Linux the master's termios are the slave's: what the program set.
platform::LineSettings PtyPhone::PtySettings() const {
    termios t{};
    platform::LineSettings s;
    if (tcgetattr(master_, &t) != 0) return s;
    const speed_t code = cfgetospeed(&t);
    for (const Speed& speed : kSpeeds) {
        if (speed.code == code) s.baud = speed.baud;
    }
    static constexpr std::pair<tcflag_t, std::uint8_t> kSizes[] = {
        {CS5, 5}, {CS6, 6}, {CS7, 7}, {CS8, 8}};
    for (const auto& [size, bits] : kSizes) {
        if ((t.c_cflag & CSIZE) == size) s.data_bits = bits;
    }
    s.stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
    if (t.c_cflag & PARENB) {
        const bool odd = t.c_cflag & PARODD;
        if (t.c_cflag & CMSPAR) {
            s.parity = odd ? platform::Parity::Mark : platform::Parity::Space;
        } else {
            s.parity = odd ? platform::Parity::Odd : platform::Parity::Even;
        }
    }
    return s;
}

// With no slave open the master polls as hung up.
bool PtyPhone::SlaveOpen() const {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) < 0) return false;
    return (p.revents & POLLHUP) == 0;
}

void PtyPhone::Connect(std::int64_t now_us) {
    connected_ = true;
    if (log_) log_->Open(slave_path_, now_us);
    logged_settings_.reset();
    LogSpeed(now_us);
    peer_.Connect(now_us);
}

void PtyPhone::Disconnect() {
    const std::int64_t now_us = NowUs();
    connected_ = false;
    if (log_) log_->Close(now_us);
    peer_.Disconnect(now_us);
}

int PtyPhone::Wait(pollfd* fds, nfds_t count, std::int64_t wait_us, const sigset_t& wait_mask) {
    wait_us = std::clamp<std::int64_t>(wait_us, 0, kMaxWaitUs);
    const timespec ts{static_cast<time_t>(wait_us / 1'000'000),
                      static_cast<long>(wait_us % 1'000'000 * 1000)};
    return ppoll(fds, count, &ts, &wait_mask);
}

void PtyPhone::Run(const volatile std::sig_atomic_t& stop, const sigset_t& wait_mask) {
    while (!stop && !peer_.Finished()) {
        const std::int64_t now_us = NowUs();
        if (!connected_) {
            if (!SlaveOpen()) {
                (void)Wait(nullptr, 0, kReconnectPollUs, wait_mask);
                continue;
            }
            Connect(now_us);
        }
        peer_.Advance(now_us);
        WriteDue(now_us);
        if (!connected_) continue;
        std::int64_t wait_us = peer_.NextDueUs() - now_us;
        if (log_) {
            LogSpeed(now_us);
            wait_us = std::min(wait_us, kSpeedLookUs);
        }
        pollfd p{master_, POLLIN, 0};
        if (Wait(&p, 1, wait_us, wait_mask) <= 0) continue;
        if (p.revents & POLLIN) ReadFromPc();
        if (connected_ && (p.revents & (POLLHUP | POLLERR))) Disconnect();
    }
}

void PtyPhone::ReadFromPc() {
    std::array<std::uint8_t, kChunk> buf{};
    for (;;) {
        const ssize_t n = ::read(master_, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // EIO: the program has let go of the slave.
            if (n == 0 || errno != EAGAIN) Disconnect();
            return;
        }
        const std::int64_t now_us = NowUs();
        // The speed first: it was set before these bytes were sent.
        LogSpeed(now_us);
        const std::uint32_t pc_baud = PtyBaud();
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint8_t b = buf[static_cast<std::size_t>(i)];
            if (log_) log_->FromPc(b, now_us);
            peer_.FromPc(b, pc_baud, now_us);
        }
    }
}

void PtyPhone::LogSpeed(std::int64_t now_us) {
    if (!log_) return;
    const platform::LineSettings settings = PtySettings();
    if (logged_settings_ == settings) return;
    logged_settings_ = settings;
    log_->Speed(settings, now_us);
}

void PtyPhone::WriteDue(std::int64_t now_us) {
    while (std::optional<std::uint8_t> out = peer_.TakeOutput(now_us, PtyBaud())) {
        const std::uint8_t b = *out;
        const ssize_t n = ::write(master_, &b, 1);
        if (n == 1) {
            if (log_) log_->FromPhone({.byte = b}, now_us);
            continue;
        }
        // A full buffer loses the byte, as a line without flow control would.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Disconnect();
            return;
        }
        if (log_) log_->Note("the pty had no room for a byte, which is lost", now_us);
    }
}

}  // namespace etacs::phonesim
