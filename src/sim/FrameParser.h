#pragma once
// Takes frames from the PC apart byte by byte, as they arrive.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace etacs::sim {

class FrameParser {
public:
    enum class Result : std::uint8_t {
        More,        // part of a frame; more to come
        Good,        // a whole frame that checks out; Data() holds it
        Bad,         // a whole frame, or its length, that does not
        EndOfBlock,  // 0xBD where a frame would begin
        NotAFrame,   // another byte above 15 where a frame would begin
    };

    explicit FrameParser(bool nibbles) : nibbles_(nibbles) {}

    Result Feed(std::uint8_t byte);
    // The data of the last good frame, nibbles joined.
    const std::vector<std::uint8_t>& Data() const { return data_; }
    // Some of a frame has come and the rest has not.
    bool InFrame() const { return stage_ != Stage::LengthHigh; }
    // Forgets a frame begun.
    void Abandon() { stage_ = Stage::LengthHigh; }

private:
    enum class Stage : std::uint8_t { LengthHigh, LengthLow, Payload, SumHigh, SumLow };

    Result Begin(std::uint8_t byte);
    Result Finish(std::uint8_t sum_low);

    bool nibbles_;
    Stage stage_ = Stage::LengthHigh;
    std::size_t length_ = 0;
    std::uint8_t sum_high_ = 0;
    bool bad_digit_ = false;
    std::vector<std::uint8_t> payload_;
    std::vector<std::uint8_t> data_;
};

}  // namespace etacs::sim
