#include "sim/Memory.h"

#include <string>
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

// Digits as the telephone keeps them, one value 0..9 a byte.
template <std::size_t N>
void PutDigits(std::array<std::uint8_t, N>& area, std::size_t at, std::string_view digits) {
    for (char c : digits) area[at++] = static_cast<std::uint8_t>(c - '0');
}

// A number as the number line's codes: 0 is 10.
template <std::size_t N>
void PutNumber(std::array<std::uint8_t, N>& area, std::size_t at, std::string_view number) {
    for (char c : number) area[at++] = display::DigitCode(c);
}

// The settings a technician reads and changes hold values of their kind:
// digits, yes/no marks, names in the telephone's letters. The bytes in
// between stay varied.
void FillCustomer(Memory& m) {
    for (std::size_t i = 0; i < kCustomerSize; ++i) m.customer[i] = Filler(i, 1);
    // Bytes 0..7 are the two marks of each country record, each 12 (on) or
    // 0 (off): record 0 is on by its first, record 1, whose preferred
    // system is B, by its second.
    constexpr std::uint8_t kHead[] = {kCountryInUse, 0, 0, kCountryInUse, 0, 0, 0, 0};
    std::size_t i = 0;
    for (std::uint8_t b : kHead) m.customer[i++] = b;
    PutNumber(m.customer, 8, "0412345678");  // the telephone's own number
    PutDigits(m.customer, 18, "2580");       // lock code
    PutDigits(m.customer, 22, "135790");     // security code
    m.customer[28] = 1;                      // call timer shown
    m.customer[29] = 0;                      // no call restriction
    m.customer[30] = 0;                      // key beep on
    m.customer[31] = 0;                      // outgoing calls allowed
    PutDigits(m.customer, 32, "004512");     // minutes of calls
    PutDigits(m.customer, 55, "9611");       // last serviced
}

void FillCountries(Memory& m) {
    constexpr const char* kOperators[kCountryRecords] = {"NORTHCALL ", "CITYNET   ", "FJORDTEL  ",
                                                         "POLARNET  "};
    for (std::size_t k = 0; k < kCountryRecords; ++k) {
        auto& record = m.country[k];
        record[0] = static_cast<std::uint8_t>(k);
        for (std::size_t i = 1; i < kCountrySize; ++i) record[i] = Filler(i, k + 2);
        record[1] = static_cast<std::uint8_t>(0x20 + k);  // system ID
        record[2] = 0x51;
        PutNumber(record, 3, "0412345678");
        PutDigits(record, 13, std::string(1, '0').append(std::to_string(k + 1)));  // overload class
        PutDigits(record, 15, k % 2 == 0 ? "0323" : "0334");                       // paging channel
        record[19] = k % 2 == 0 ? kCountryInUse : 0;  // preferred system A or B
        record[20] = 0;
        record[21] = 1;
        record[22] = 0;
        for (std::size_t j = 0; j < 10; ++j) record[23 + j] = display::TextCode(kOperators[k][j]);
        for (std::size_t j = 0; j < 4; ++j)
            record[33 + j] = static_cast<std::uint8_t>((k + j) % 16);
    }
}

void FillRadio(Memory& m) {
    for (std::size_t i = 0; i < kRadioSize; ++i) m.radio[i] = Filler(i, 7);
    m.radio[10] = 2;  // power class
    for (std::size_t j = 0; j < 4; ++j) m.radio[11 + j] = static_cast<std::uint8_t>(3 * j + 1);
    m.radio[15] = 7;  // audio deviation, a digit a byte
    m.radio[16] = 4;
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
    FillRadio(m);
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
