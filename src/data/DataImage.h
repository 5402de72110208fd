#pragma once
// The program's copy of the telephone's data areas that a technician
// services. Each byte stands for one byte at a fixed telephone address.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace etacs::data {

inline constexpr std::size_t kCustomerSize = 78;
inline constexpr std::size_t kCountryRecordSize = 138;
inline constexpr std::size_t kCountryRecords = 4;
inline constexpr std::size_t kRadioSize = 163;

// Telephone addresses of the areas' first bytes.
inline constexpr std::uint16_t kCustomerBase = 0x2E40;
inline constexpr std::uint16_t kCountryBase = 0x271A;  // the record number byte
inline constexpr std::uint16_t kRadioBase = 0x2F00;

// A country record is in use when either of its two marks holds this.
inline constexpr std::uint8_t kRecordInUse = 12;

struct DataImage {
    std::array<std::uint8_t, kCustomerSize> CustomerData{};
    std::array<std::array<std::uint8_t, kCountryRecordSize>, kCountryRecords> CountryData{};
    std::array<std::uint8_t, kRadioSize> RadioParameters{};

    DataImage() { Clear(); }
    // All bytes 0, each country record's byte 0 its number.
    void Clear() {
        CustomerData.fill(0);
        for (std::size_t k = 0; k < kCountryRecords; ++k) {
            CountryData[k].fill(0);
            CountryData[k][0] = static_cast<std::uint8_t>(k);
        }
        RadioParameters.fill(0);
    }
    // Pre: record < 4.
    bool CountryRecordInUse(std::size_t record) const {
        return CustomerData[2 * record] == kRecordInUse ||
               CustomerData[2 * record + 1] == kRecordInUse;
    }
};

// The areas an operation works on; the element numbers are also the link's
// area numbers.
enum class Area : std::uint8_t { Customer = 1, Radio = 2, Country = 3 };

class AreaSet {
public:
    constexpr AreaSet() = default;
    constexpr AreaSet(std::initializer_list<Area> areas) {
        for (Area a : areas) bits_ = static_cast<std::uint8_t>(bits_ | Bit(a));
    }
    constexpr bool Contains(Area a) const { return (bits_ & Bit(a)) != 0; }
    friend constexpr bool operator==(AreaSet, AreaSet) = default;

private:
    static constexpr std::uint8_t Bit(Area a) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(a));
    }
    std::uint8_t bits_ = 0;
};

inline constexpr Area CustomerArea = Area::Customer;
inline constexpr Area RadioArea = Area::Radio;
inline constexpr Area CountryArea = Area::Country;

}  // namespace etacs::data
