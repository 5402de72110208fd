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
// At a speed where the bytes of a frame come faster than a wake-up for
// each is worth, the line gathers them for this long after a read that got
// some: the descriptor is left out of the wait meanwhile, and what came is
// read at once, each byte dated back as the line brought it. A tick (55 ms)
// is the finest the link's waits see; this is far below it.
constexpr std::int64_t kGatherUs = 3000;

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
    p.events = static_cast<short>((gather_until_us_ ? 0 : POLLIN) | (out_.empty() ? 0 : POLLOUT));
    if (p.events != 0) fds.push_back(p);
}

// Nothing serves the line between its AddPollFds and this, so a gathering
// still on now was on for the poll, which then did not look for input.
void HostSerialLine::Polled(std::span<const pollfd> fds) {
    if (fd_ >= 0 && !gather_until_us_ && !MayBeReady(fds, fd_)) quiet_since_poll_ = true;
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
    return std::min(break_end_us_.value_or(kNever), gather_until_us_.value_or(kNever));
}

bool HostSerialLine::Gathers() const {
    return char_time_us_ > 0 && 2 * char_time_us_ <= kGatherUs;
}

// Bytes read after a gathering came no sooner than the read that began it
// and no later than now, one character time apart at most: dated back from
// now as the line delivered them, so the UART sees them as they came.
void HostSerialLine::DateGathered(std::size_t from, std::int64_t since_us, std::int64_t now_us) {
    const std::size_t count = in_.size() - from;
    std::int64_t floor_us = since_us;
    for (std::size_t k = 0; k < count; ++k) {
        const auto back = static_cast<std::int64_t>(count - 1 - k) * char_time_us_;
        floor_us = std::clamp(now_us - back, floor_us, now_us);
        in_[from + k].read_us = floor_us;
    }
}

bool HostSerialLine::ReadAvailable(std::int64_t now_us,
                                   std::optional<std::int64_t> gathered_since_us) {
    std::array<std::uint8_t, kChunk> buf{};
    bool got = false;
    const std::size_t from = in_.size();
    for (int reads = 0; reads < kMaxReads; ++reads) {
        const ssize_t n = ::read(fd_, buf.data(), buf.size());
        if (n > 0) {
            got = true;
            for (ssize_t i = 0; i < n; ++i) {
                if (in_.size() < kQueueLimit)
                    in_.push_back({buf[static_cast<std::size_t>(i)], now_us});
            }
            // A tty's read gives all it holds: less than asked for is all
            // there is, and another read would only say so.
            if (static_cast<std::size_t>(n) < buf.size()) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // 0 is a hang-up (VMIN is 1); any error but EAGAIN would repeat on
        // every wake-up.
        if (n == 0 || errno != EAGAIN) GoSilent();
        break;
    }
    if (got && gathered_since_us) DateGathered(from, *gathered_since_us, now_us);
    if (got && Gathers() && !dead_) gather_until_us_ = now_us + kGatherUs;
    return got;
}

bool HostSerialLine::Service(std::int64_t now_us) {
    if (fd_ < 0 || dead_) return false;
    if (break_end_us_ && now_us >= *break_end_us_) EndBreak();
    bool changed = false;
    // A poll that found nothing to read spares the read; a service that
    // follows none reads.
    const bool gathering = gather_until_us_ && now_us < *gather_until_us_;
    // A gathering that is over, by when it began.
    std::optional<std::int64_t> gathered_since_us;
    if (gather_until_us_ && !gathering) {
        gathered_since_us = *gather_until_us_ - kGatherUs;
        gather_until_us_.reset();
    }
    if (!dead_ && !gathering && !quiet_since_poll_)
        changed = ReadAvailable(now_us, gathered_since_us);
    quiet_since_poll_ = false;
    if (!dead_ && settings_unapplied_ && wanted_) ApplySettings(*wanted_);
    if (!dead_) FlushOut();
    return changed || dead_;
}

}  // namespace etacs::platform
