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

#include "sim/Garble.h"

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

PtyPhone::PtyPhone(sim::Faults faults) : phone_(sim::DefaultMemory(), std::move(faults)) {}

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

void PtyPhone::SetLog(std::FILE* log) {
    log_ = log;
    logged_baud_ = 0;
    if (!log) {
        phone_.SetTrace(nullptr);
        return;
    }
    phone_.SetTrace([log](bool from_pc, std::uint8_t byte, std::int64_t at_us) {
        std::fprintf(log, "%.3f %s %02X\n", static_cast<double>(at_us) / 1000.0,
                     from_pc ? "pc>" : "<ph", byte);
    });
}

std::int64_t PtyPhone::NowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - start_).count();
}

// On Linux the master's termios are the slave's: the speed the program set.
std::uint32_t PtyPhone::PtyBaud() const {
    termios t{};
    if (tcgetattr(master_, &t) != 0) return 0;
    const speed_t code = cfgetospeed(&t);
    for (const Speed& s : kSpeeds) {
        if (s.code == code) return s.baud;
    }
    return 0;  // not a speed the telephone knows: taken as matching
}

// With no slave open the master polls as hung up.
bool PtyPhone::SlaveOpen() const {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, 0) < 0) return false;
    return (p.revents & POLLHUP) == 0;
}

void PtyPhone::Connect(std::int64_t now_us) {
    connected_ = true;
    phone_.PowerUp(now_us);
}

void PtyPhone::Disconnect() {
    connected_ = false;
    phone_.PowerDown();
}

int PtyPhone::Wait(pollfd* fds, nfds_t count, std::int64_t wait_us, const sigset_t& wait_mask) {
    wait_us = std::clamp<std::int64_t>(wait_us, 0, kMaxWaitUs);
    const timespec ts{static_cast<time_t>(wait_us / 1'000'000),
                      static_cast<long>(wait_us % 1'000'000 * 1000)};
    return ppoll(fds, count, &ts, &wait_mask);
}

void PtyPhone::Run(const volatile std::sig_atomic_t& stop, const sigset_t& wait_mask) {
    while (!stop) {
        const std::int64_t now_us = NowUs();
        if (!connected_) {
            if (!SlaveOpen()) {
                (void)Wait(nullptr, 0, kReconnectPollUs, wait_mask);
                continue;
            }
            Connect(now_us);
        }
        phone_.Advance(now_us);
        WriteDue(now_us);
        if (!connected_) continue;
        std::int64_t wait_us = phone_.NextDueUs() - now_us;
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
        const std::uint32_t pc_baud = PtyBaud();
        for (ssize_t i = 0; i < n; ++i) {
            const std::uint8_t b = buf[static_cast<std::size_t>(i)];
            phone_.ReceiveFromPc(sim::Garble(b, pc_baud, phone_.Baud()).byte, now_us);
        }
    }
}

void PtyPhone::LogSpeed(std::int64_t now_us) {
    const std::uint32_t baud = PtyBaud();
    if (baud == logged_baud_) return;
    logged_baud_ = baud;
    std::fprintf(log_, "%.3f speed %u\n", static_cast<double>(now_us) / 1000.0, baud);
}

void PtyPhone::WriteDue(std::int64_t now_us) {
    while (std::optional<sim::Telephone::Output> out = phone_.TakeOutput(now_us)) {
        const std::uint8_t b = sim::Garble(out->byte, out->baud, PtyBaud()).byte;
        const ssize_t n = ::write(master_, &b, 1);
        // A full buffer loses the byte, as a line without flow control would.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            Disconnect();
            return;
        }
    }
}

}  // namespace etacs::phonesim
