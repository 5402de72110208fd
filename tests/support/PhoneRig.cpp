#include "PhoneRig.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "serial/AsyncStatus.h"

namespace etacs::support {

namespace {
constexpr int kStartTimeoutMs = 5000;
}  // namespace

PhoneRig::PhoneRig(platform::Clock& clock, platform::SerialLine& line) : com1_(clock, line) {
    serial::AsyncStatus = 0;
    driver_ = std::make_unique<serial::UartDriver>(com1_.Machine());
    phone_ = std::make_unique<link::PhoneProtocol>(*driver_);
    opened_ = phone_->OpenPort(1, 600);
}

// The driver lets go of the UART before the PC gives the line back.
PhoneRig::~PhoneRig() {
    phone_.reset();
    driver_.reset();
}

PhonesimProcess::PhonesimProcess(const std::string& binary, const std::vector<std::string>& args,
                                 const std::string& stderr_path) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        if (!stderr_path.empty()) {
            const int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (err >= 0) dup2(err, STDERR_FILENO);
        }
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    if (pid_ < 0) {
        close(out[0]);
        return;
    }
    // The first line is the slave path; the program prints nothing else there.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    std::string line;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        const ssize_t n = read(out[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') {
            slave_path_ = line;
            break;
        }
        line.push_back(c);
    }
    close(out[0]);
}

PhonesimProcess::~PhonesimProcess() {
    Stop();
}

int PhonesimProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    const pid_t r = waitpid(pid_, &status, 0);
    pid_ = -1;
    if (r < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int PhonesimProcess::WaitForEnd(int limit_ms) {
    if (pid_ <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (r < 0 || std::chrono::steady_clock::now() >= deadline) return -1;
        poll(nullptr, 0, 10);
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ReadExchange RunReadExchange(link::PhoneProtocol& phone) {
    ReadExchange r;
    r.entered = phone.EnterTestMode();
    if (!r.entered) return r;
    r.type = phone.QueryPhoneType();
    if (r.type != link::kSupportedPhoneType) {
        phone.EndTestModeByKeys();
        return r;
    }
    r.speed_changed = phone.ChangeLinkSpeed(9600);
    if (r.speed_changed) {
        phone.NibbleMode = 1;
        phone.AreaBuffer = r.customer.data();
        phone.AreaCapacity = static_cast<std::uint16_t>(r.customer.size());
        phone.AreaNumber = link::area::kCustomer;
        r.customer_result = phone.ReadArea();
        if (r.customer_result == link::transfer::kDone) {
            phone.AreaBuffer = r.country.data();
            phone.AreaCapacity = static_cast<std::uint16_t>(r.country.size());
            phone.AreaNumber = link::area::kCountry;
            r.country_result = phone.ReadArea();
            r.country_frames = phone.FrameCount;
        }
    }
    phone.EndTestMode();
    phone.SetPortSpeed(600);
    return r;
}

std::uint16_t RunCustomerWrite(link::PhoneProtocol& phone, std::array<std::uint8_t, 78>& data) {
    if (!phone.EnterTestMode()) return 0xFFFF;
    if (phone.QueryPhoneType() != link::kSupportedPhoneType) {
        phone.EndTestModeByKeys();
        return 0xFFFF;
    }
    std::uint16_t result = 0xFFFF;
    if (phone.ChangeLinkSpeed(4800)) {
        phone.NibbleMode = 1;
        phone.AreaBuffer = data.data();
        phone.AreaCount = static_cast<std::uint16_t>(data.size());
        phone.AreaNumber = link::area::kCustomer;
        phone.MaxFrameBytes = 196;
        result = phone.WriteArea();
    }
    phone.EndTestMode();
    phone.SetPortSpeed(600);
    return result;
}

}  // namespace etacs::support
