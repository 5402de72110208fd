#include "sim/Frame.h"

namespace etacs::sim {

std::vector<std::uint8_t> ToPayload(std::span<const std::uint8_t> data, bool nibbles) {
    if (!nibbles) return {data.begin(), data.end()};
    std::vector<std::uint8_t> payload;
    payload.reserve(2 * data.size());
    for (std::uint8_t b : data) {
        payload.push_back(b >> 4);
        payload.push_back(b & 0x0F);
    }
    return payload;
}

std::uint8_t FrameSum(std::span<const std::uint8_t> payload) {
    unsigned sum = (payload.size() >> 4) + (payload.size() & 0x0F);
    for (std::uint8_t b : payload) sum += b;
    return static_cast<std::uint8_t>(sum);
}

std::vector<std::uint8_t> EncodeFrame(std::span<const std::uint8_t> data, bool nibbles) {
    std::vector<std::uint8_t> payload = ToPayload(data, nibbles);
    if (payload.size() > kMaxPayload) payload.resize(kMaxPayload);
    const std::uint8_t sum = FrameSum(payload);
    std::vector<std::uint8_t> frame;
    frame.reserve(payload.size() + 4);
    frame.push_back(static_cast<std::uint8_t>(payload.size() >> 4));
    frame.push_back(static_cast<std::uint8_t>(payload.size() & 0x0F));
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(sum >> 4);
    frame.push_back(sum & 0x0F);
    return frame;
}

}  // namespace etacs::sim
