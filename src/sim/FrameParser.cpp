#include "sim/FrameParser.h"

#include "sim/Codes.h"
#include "sim/Frame.h"

namespace etacs::sim {

namespace {
constexpr std::uint8_t kMaxNibble = 0x0F;
}  // namespace

FrameParser::Result FrameParser::Feed(std::uint8_t byte) {
    switch (stage_) {
    case Stage::LengthHigh:
        return Begin(byte);
    case Stage::LengthLow:
        if (byte > kMaxNibble) {
            stage_ = Stage::LengthHigh;
            return Result::Bad;
        }
        length_ += byte;
        stage_ = length_ == 0 ? Stage::SumHigh : Stage::Payload;
        return Result::More;
    case Stage::Payload:
        if (nibbles_ && byte > kMaxNibble) bad_digit_ = true;
        payload_.push_back(byte);
        if (payload_.size() == length_) stage_ = Stage::SumHigh;
        return Result::More;
    case Stage::SumHigh:
        sum_high_ = byte;
        stage_ = Stage::SumLow;
        return Result::More;
    case Stage::SumLow:
        break;
    }
    return Finish(byte);
}

FrameParser::Result FrameParser::Begin(std::uint8_t byte) {
    if (byte == command::kEndOfBlock) return Result::EndOfBlock;
    if (byte > kMaxNibble) return Result::NotAFrame;
    length_ = static_cast<std::size_t>(byte) * 16;
    payload_.clear();
    bad_digit_ = false;
    stage_ = Stage::LengthLow;
    return Result::More;
}

FrameParser::Result FrameParser::Finish(std::uint8_t sum_low) {
    stage_ = Stage::LengthHigh;
    const bool sum_ok = sum_high_ <= kMaxNibble && sum_low <= kMaxNibble &&
                        (sum_high_ << 4 | sum_low) == FrameSum(payload_);
    if (!sum_ok || bad_digit_ || (nibbles_ && payload_.size() % 2 != 0)) return Result::Bad;
    data_.clear();
    if (!nibbles_) {
        data_ = payload_;
        return Result::Good;
    }
    for (std::size_t i = 0; i + 1 < payload_.size(); i += 2)
        data_.push_back(static_cast<std::uint8_t>(payload_[i] << 4 | payload_[i + 1]));
    return Result::Good;
}

}  // namespace etacs::sim
