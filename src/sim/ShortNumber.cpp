#include "sim/ShortNumber.h"

#include <algorithm>

#include "sim/DisplayText.h"

namespace etacs::sim {

namespace {
constexpr std::size_t kHeadLength = 4;
constexpr std::uint8_t kNibble = 0x0F;
}  // namespace

std::vector<std::uint8_t> EncodeShortNumber(const ShortNumber& entry) {
    const int count = static_cast<int>(std::min<std::size_t>(entry.digits.size(), kMaxDigits));
    std::vector<std::uint8_t> record;
    record.reserve(ShortNumberLength(count));
    record.push_back(static_cast<std::uint8_t>((entry.position >> 4) & kNibble));
    record.push_back(static_cast<std::uint8_t>(entry.position & kNibble));
    record.push_back(static_cast<std::uint8_t>(count >> 4));
    record.push_back(static_cast<std::uint8_t>(count & kNibble));
    for (int i = 0; i < count; i += 2) {
        const auto digit = [&](int k) -> std::uint8_t {
            return k < count ? display::DigitCode(entry.digits[static_cast<std::size_t>(k)]) : 0;
        };
        record.push_back(static_cast<std::uint8_t>(digit(i) << 4 | digit(i + 1)));
    }
    for (std::size_t i = 0; i < kNameLength; ++i)
        record.push_back(i < entry.name.size() ? display::TextCode(entry.name[i])
                                               : display::kTextBlank);
    return record;
}

std::optional<ShortNumber> DecodeShortNumber(std::span<const std::uint8_t> record) {
    if (record.size() < kHeadLength) return std::nullopt;
    if (record[0] > kNibble || record[1] > kNibble || record[2] > kNibble || record[3] > kNibble)
        return std::nullopt;
    ShortNumber entry;
    entry.position = record[0] * 16 + record[1];
    const int count = record[2] * 16 + record[3];
    if (entry.position < kFirstPosition || entry.position > kLastPosition) return std::nullopt;
    if (count > kMaxDigits || record.size() < ShortNumberLength(count)) return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t packed = record[kHeadLength + static_cast<std::size_t>(i / 2)];
        const std::uint8_t code = (i % 2 == 0) ? packed >> 4 : packed & kNibble;
        const char c = display::DigitOfCode(code);
        entry.digits.push_back(c != '\0' ? c : '?');
    }
    const std::size_t name_at = ShortNumberLength(count) - kNameLength;
    for (std::size_t i = 0; i < kNameLength; ++i)
        entry.name += display::GlyphOfCode(record[name_at + i]);
    return entry;
}

bool IsClearingRecord(const ShortNumber& entry) {
    return entry.digits.empty() &&
           std::all_of(entry.name.begin(), entry.name.end(), [](char c) { return c == ' '; });
}

}  // namespace etacs::sim
