#include "sim/OutputQueue.h"

#include <algorithm>

#include "platform/EventSource.h"

namespace etacs::sim {

namespace {
constexpr std::int64_t kBitsPerChar = 10;
constexpr std::int64_t kUsPerSecond = 1'000'000;
}  // namespace

std::int64_t OutputQueue::CharTimeUs(std::uint32_t baud) {
    const std::int64_t b = std::max<std::uint32_t>(baud, 1);
    return (kBitsPerChar * kUsPerSecond + b - 1) / b;
}

void OutputQueue::Send(std::uint8_t byte, std::uint32_t baud, std::int64_t ready_us) {
    const std::int64_t start_us = std::max(ready_us, line_free_us_);
    line_free_us_ = start_us + CharTimeUs(baud);
    bytes_.push_back({byte, baud, line_free_us_});
}

std::optional<OutputByte> OutputQueue::Take(std::int64_t now_us) {
    if (bytes_.empty() || bytes_.front().end_us > now_us) return std::nullopt;
    const OutputByte out = bytes_.front();
    bytes_.pop_front();
    return out;
}

std::int64_t OutputQueue::FrontEndUs() const {
    return bytes_.empty() ? platform::kNever : bytes_.front().end_us;
}

std::optional<OutputByte> OutputQueue::At(std::size_t i) const {
    if (i >= bytes_.size()) return std::nullopt;
    return bytes_[i];
}

void OutputQueue::Clear() {
    bytes_.clear();
    line_free_us_ = 0;
}

}  // namespace etacs::sim
