#pragma once
// The four memory areas the program reads and writes in test mode, and how
// each is cut into frames.

#include <cstdint>
#include <optional>
#include <vector>

#include "sim/Faults.h"
#include "sim/Memory.h"

namespace etacs::sim {

enum class Area : std::uint8_t { ShortNumbers = 0, Customer = 1, Radio = 2, Country = 3 };

// The area an area number names, if any.
std::optional<Area> AreaOfNumber(std::uint8_t number);

// Short numbers travel as bytes, everything else as nibbles.
constexpr bool UsesNibbles(Area area) {
    return area != Area::ShortNumbers;
}

// The data a read of the area sends, one entry per frame, in order: the
// customer data in one frame, the radio parameters in two (98 + 65), each
// country record in use in two of 69 (byte 0 its number), each short number
// held in one, by position. The faults may change which records go (see
// Faults::country_records and Faults::every_short_number).
std::vector<std::vector<std::uint8_t>> ReadBlocks(const Memory& memory, Area area,
                                                  const Faults& faults = {});

}  // namespace etacs::sim
