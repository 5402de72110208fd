#pragma once
// The frame both sides use for data: [len_hi, len_lo, payload..., sum_hi,
// sum_lo]. The length L = 16 * len_hi + len_lo (0..255) counts payload
// bytes; the checksum is (len_hi + len_lo + the payload) mod 256, sent as
// its high then its low 4 bits. In nibble mode each data byte travels as two
// payload bytes, high half first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace etacs::sim {

inline constexpr std::size_t kMaxPayload = 255;
inline constexpr std::size_t kMaxNibbleData = kMaxPayload / 2;  // 127 data bytes

// The payload that carries data.
std::vector<std::uint8_t> ToPayload(std::span<const std::uint8_t> data, bool nibbles);

// The checksum of a frame with this payload, before it is split in halves.
std::uint8_t FrameSum(std::span<const std::uint8_t> payload);

// Pre: the payload is at most kMaxPayload bytes.
std::vector<std::uint8_t> EncodeFrame(std::span<const std::uint8_t> data, bool nibbles);

}  // namespace etacs::sim
