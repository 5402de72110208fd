#pragma once
// The telephone's transmitter: bytes on their way out, each with the time
// its last bit is on the line.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace etacs::sim {

struct OutputByte {
    std::uint8_t byte = 0;
    std::uint32_t baud = 0;  // the telephone's speed when it sent the byte
    std::int64_t end_us = 0;
    friend bool operator==(const OutputByte&, const OutputByte&) = default;
};

class OutputQueue {
public:
    // One byte is ten bit times at baud (8N1).
    static std::int64_t CharTimeUs(std::uint32_t baud);

    // Pre: baud > 0. The byte starts when it is ready or when the byte
    // before it has ended, whichever is later: bytes go out back to back.
    void Send(std::uint8_t byte, std::uint32_t baud, std::int64_t ready_us);
    // The oldest byte whose last bit is on the line by now_us.
    std::optional<OutputByte> Take(std::int64_t now_us);
    // The end of the oldest byte not yet taken; kNever when none.
    std::int64_t FrontEndUs() const;
    // The i-th byte not yet taken, oldest first.
    std::optional<OutputByte> At(std::size_t i) const;
    // When the line is free again after everything sent so far.
    std::int64_t LineFreeUs() const { return line_free_us_; }
    bool Empty() const { return bytes_.empty(); }
    std::size_t Size() const { return bytes_.size(); }
    void Clear();

private:
    std::deque<OutputByte> bytes_;
    std::int64_t line_free_us_ = 0;
};

}  // namespace etacs::sim
