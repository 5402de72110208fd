// The host line's character path: bytes out through the kernel or a queue
// of its own, bytes in spaced out on the line's time, breaks, and the
// descriptor's part in the idle poll.

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "platform/HostSerialLine.h"

namespace etacs::platform {

namespace {

constexpr std::size_t kChunk = 512;
// Reads per Service: a device that never runs dry still lets the loop go on.
constexpr int kMaxReads = 64;

}  // namespace

void HostSerialLine::Transmit(std::uint8_t byte, std::int64_t /*now_us*/) {
    if (fd_ < 0 || dead_) return;
    if (out_.empty()) {
        const ssize_t n = ::write(fd_, &byte, 1);
        if (n == 1) return;
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (IsGone(errno)) GoSilent();
            return;
        }
    }
    if (out_.size() < kQueueLimit) out_.push_back(byte);
}

void HostSerialLine::FlushOut() {
    std::array<std::uint8_t, kChunk> chunk{};
    while (!out_.empty() && fd_ >= 0 && !dead_) {
        const std::size_t n = std::min(out_.size(), chunk.size());
        std::copy_n(out_.begin(), n, chunk.begin());
        const ssize_t written = ::write(fd_, chunk.data(), n);
        if (written > 0) {
            out_.erase(out_.begin(), out_.begin() + written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && IsGone(errno)) GoSilent();
        return;
    }
}

std::int64_t HostSerialLine::DueOfFront() const {
    const std::int64_t read_us = in_.front().read_us;
    if (!last_delivered_us_) return read_us;
    return std::max(read_us, *last_delivered_us_ + char_time_us_);
}

std::optional<LineChar> HostSerialLine::Receive(std::int64_t now_us, std::int64_t char_time_us) {
    char_time_us_ = std::max<std::int64_t>(char_time_us, 0);
    // What was read before a hang-up did arrive on the line and is still
    // handed out; nothing more comes after it.
    if (in_.empty()) return std::nullopt;
    const std::int64_t due_us = DueOfFront();
    if (due_us > now_us) return std::nullopt;
    LineChar c;
    c.byte = in_.front().byte;
    in_.pop_front();
    // Spaced from when it was due, not from when it was asked for, so a UART
    // that looks late gets the backlog a real line would have delivered.
    last_delivered_us_ = due_us;
    return c;
}

void HostSerialLine::SendBreak(std::int64_t now_us, std::int64_t duration_us) {
    if (fd_ < 0 || dead_ || duration_us <= 0) return;
    const std::int64_t end_us = now_us + duration_us;
    if (break_end_us_) {
        break_end_us_ = std::max(*break_end_us_, end_us);
        return;
    }
    // TIOCSBRK with our own timer, not tcsendbreak: its length is the
    // driver's choice and it blocks this, the only, thread for it. The
    // characters before the break leave first.
    FlushOut();
    (void)tcdrain(fd_);
    if (ioctl(fd_, TIOCSBRK) != 0) {
        if (IsGone(errno)) GoSilent();
        return;
    }
    break_end_us_ = end_us;
}

void HostSerialLine::EndBreak() {
    if (!break_end_us_) return;
    break_end_us_.reset();
    if (ioctl(fd_, TIOCCBRK) != 0 && IsGone(errno)) GoSilent();
}

void HostSerialLine::AddPollFds(std::vector<pollfd>& fds) {
    // A hung-up descriptor polls ready for ever; leaving it out is what keeps
    // an unplugged adapter from costing a whole core.
    if (fd_ < 0 || dead_) return;
    pollfd p{};
    p.fd = fd_;
    p.events = static_cast<short>(POLLIN | (out_.empty() ? 0 : POLLOUT));
    fds.push_back(p);
}

std::optional<LineArrival> HostSerialLine::Ahead(std::size_t i) const {
    if (i >= in_.size()) return std::nullopt;
    std::int64_t due_us = DueOfFront();
    for (std::size_t k = 1; k <= i; ++k) due_us = std::max(in_[k].read_us, due_us + char_time_us_);
    LineChar c;
    c.byte = in_[i].byte;
    return LineArrival{c, due_us};
}

std::int64_t HostSerialLine::NextDueUs() const {
    return break_end_us_ ? *break_end_us_ : kNever;
}

bool HostSerialLine::ReadAvailable(std::int64_t now_us) {
    std::array<std::uint8_t, kChunk> buf{};
    bool got = false;
    for (int reads = 0; reads < kMaxReads; ++reads) {
        const ssize_t n = ::read(fd_, buf.data(), buf.size());
        if (n > 0) {
            got = true;
            for (ssize_t i = 0; i < n; ++i) {
                if (in_.size() < kQueueLimit)
                    in_.push_back({buf[static_cast<std::size_t>(i)], now_us});
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // 0 is a hang-up (VMIN is 1); any error but EAGAIN would repeat on
        // every wake-up.
        if (n == 0 || errno != EAGAIN) GoSilent();
        break;
    }
    return got;
}

bool HostSerialLine::Service(std::int64_t now_us) {
    if (fd_ < 0 || dead_) return false;
    if (break_end_us_ && now_us >= *break_end_us_) EndBreak();
    bool changed = false;
    if (!dead_) changed = ReadAvailable(now_us);
    if (!dead_ && settings_unapplied_ && wanted_) ApplySettings(*wanted_);
    if (!dead_) FlushOut();
    return changed || dead_;
}

}  // namespace etacs::platform
