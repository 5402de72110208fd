#include "sim/Memory.h"

#include <string_view>

#include "sim/DisplayText.h"
#include "sim/ShortNumber.h"

namespace etacs::sim {

namespace {

// Varied, never zero and never the in-use marker where that would matter:
// enough to see a byte come back in the wrong place.
constexpr std::uint8_t Filler(std::size_t i, std::size_t seed) {
    return static_cast<std::uint8_t>((i * 37 + seed * 53 + 11) % 251 + 1);
}

void FillCustomer(Memory& m) {
    // Bytes 0..7 say which country records are in use: 0 and 1.
    constexpr std::uint8_t kHead[] = {kCountryInUse, 0x01, kCountryInUse, 0x02, 0, 0, 0, 0};
    std::size_t i = 0;
    for (std::uint8_t b : kHead) m.customer[i++] = b;
    // The telephone's own number, as number-line codes.
    for (char c : std::string_view("0412345678")) m.customer[i++] = display::DigitCode(c);
    for (; i < kCustomerSize; ++i) m.customer[i] = Filler(i, 1);
}

void FillCountries(Memory& m) {
    for (std::size_t k = 0; k < kCountryRecords; ++k) {
        auto& record = m.country[k];
        record[0] = static_cast<std::uint8_t>(k);
        for (std::size_t i = 1; i < kCountrySize; ++i) record[i] = Filler(i, k + 2);
    }
}

void FillShortNumbers(Memory& m) {
    const ShortNumber entries[] = {
        {1, "0123456789", "HOME"}, {2, "0407112233", "OFFICE"},       {7, "*43#", "SERVICE"},
        {12, "112", "EMERGENCY"},  {150, "004631555123", "ABROAD 2"},
    };
    for (const ShortNumber& e : entries) m.short_numbers[e.position] = EncodeShortNumber(e);
}

}  // namespace

Memory DefaultMemory() {
    Memory m;
    FillCustomer(m);
    FillCountries(m);
    for (std::size_t i = 0; i < kRadioSize; ++i) m.radio[i] = Filler(i, 7);
    m.esn = {0x8A, 0x12, 0x3B, 0xC4};
    FillShortNumbers(m);
    return m;
}

bool CountryRecordInUse(const Memory& memory, std::size_t record) {
    return memory.customer[2 * record] == kCountryInUse ||
           memory.customer[2 * record + 1] == kCountryInUse;
}

std::array<std::uint8_t, kEsnDigits> EsnDigits(const std::array<std::uint8_t, kEsnSize>& esn) {
    std::array<std::uint8_t, kEsnDigits> digits{};
    std::uint32_t top = esn[0];
    std::uint32_t low =
        static_cast<std::uint32_t>(esn[1]) << 16 | static_cast<std::uint32_t>(esn[2]) << 8 | esn[3];
    for (std::size_t i = 3; i-- > 0;) {
        digits[i] = static_cast<std::uint8_t>(top % 10);
        top /= 10;
    }
    for (std::size_t i = kEsnDigits; i-- > 3;) {
        digits[i] = static_cast<std::uint8_t>(low % 10);
        low /= 10;
    }
    return digits;
}

}  // namespace etacs::sim
