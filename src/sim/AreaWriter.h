#pragma once
// Puts the frames of one write transfer into the telephone's memory, each as
// soon as it has been accepted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/Areas.h"
#include "sim/Memory.h"

namespace etacs::sim {

class AreaWriter {
public:
    explicit AreaWriter(Area area = Area::Customer) : area_(area) {}

    // Customer and radio data fill the area from its start, frame after
    // frame; a country record is kept once all its bytes are in, as the
    // record its byte 0 names; a short-number frame is one record, kept at
    // its position or, with no digits and a blank name, clearing it.
    // Invariant: whatever does not fit the area is dropped.
    void Store(Memory& memory, std::span<const std::uint8_t> data);

    Area Which() const { return area_; }

private:
    void Append(std::span<std::uint8_t> target, std::span<const std::uint8_t> data);
    void StoreCountry(Memory& memory, std::span<const std::uint8_t> data);
    static void StoreShortNumber(Memory& memory, std::span<const std::uint8_t> data);

    Area area_;
    std::size_t offset_ = 0;
    std::array<std::uint8_t, kCountrySize> record_{};
};

}  // namespace etacs::sim
