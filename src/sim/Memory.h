#pragma once
// What the telephone keeps in its memory and the program reads and writes:
// customer data, country records, radio parameters, the ESN and the short
// numbers. A plain struct, so tests can set it up and look into it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace etacs::sim {

inline constexpr std::size_t kCustomerSize = 78;
inline constexpr std::size_t kCountrySize = 138;
inline constexpr std::size_t kCountryRecords = 4;
inline constexpr std::size_t kRadioSize = 163;
inline constexpr std::size_t kEsnSize = 4;
inline constexpr std::size_t kEsnDigits = 11;
// A country record's marker in the customer data: record k is in use when
// customer byte 2k or 2k+1 holds it.
inline constexpr std::uint8_t kCountryInUse = 12;

struct Memory {
    std::array<std::uint8_t, kCustomerSize> customer{};
    std::array<std::array<std::uint8_t, kCountrySize>, kCountryRecords> country{};
    std::array<std::uint8_t, kRadioSize> radio{};
    std::array<std::uint8_t, kEsnSize> esn{};
    // Position (1..199) -> the record as it travels in byte mode.
    std::map<int, std::vector<std::uint8_t>> short_numbers;

    friend bool operator==(const Memory&, const Memory&) = default;
};

// A telephone as it comes back from a customer: two country records in use
// (0 and 1), varied customer and radio data, an ESN and a few short numbers.
Memory DefaultMemory();

// Pre: record < kCountryRecords.
bool CountryRecordInUse(const Memory& memory, std::size_t record);

// The ESN as the telephone spells it out: the top byte as three decimal
// digits, the low 24 bits as eight, each digit a value 0..9.
std::array<std::uint8_t, kEsnDigits> EsnDigits(const std::array<std::uint8_t, kEsnSize>& esn);

}  // namespace etacs::sim
