#pragma once
// What the BIOS tells about the machine: the model byte at F000:FFFE and the
// system configuration table of interrupt 15h function C0h.

#include <array>
#include <cstdint>
#include <optional>

namespace etacs::platform {

struct BiosData {
    std::uint8_t ModelByte = 0xFC;  // PC/AT
    // The table's bytes (0-1 length, 2 model, 3 submodel, 4 revision, ...),
    // or nothing when the BIOS does not support the call (carry set).
    std::optional<std::array<std::uint8_t, 10>> ConfigTable =
        std::array<std::uint8_t, 10>{0x08, 0x00, 0xFC, 0x01, 0x00, 0x70, 0, 0, 0, 0};
    // Where the table lies; 0000:0000 is what some BIOSes answer instead of
    // carry.
    std::uint32_t ConfigTableAddress = 0xF000'E6F5;
};

}  // namespace etacs::platform
