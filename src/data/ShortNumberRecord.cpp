#include "data/ShortNumberRecord.h"

#include <string>

#include "link/TelephoneCharset.h"

namespace etacs::data {

namespace {

constexpr std::uint8_t kLastDigitCode = 15;
constexpr std::uint8_t kFirstNameCode = 16;
constexpr std::uint8_t kLastLetterCode = 47;
constexpr std::uint8_t kFirstSignCode = 80;
constexpr std::uint8_t kLastNameCode = 95;
constexpr char kNoChar = 'x';
constexpr int kLowestPosition = 1;
constexpr int kHighestPosition = 199;
constexpr int kHighestSendablePosition = 255;

char CharOf(std::uint8_t code) {
    return static_cast<char>(link::TelephoneCharset[code]);
}

std::uint8_t FirstCode(char ch, std::uint8_t from, std::uint8_t to) {
    for (unsigned code = from; code <= to; ++code)
        if (CharOf(static_cast<std::uint8_t>(code)) == ch) return static_cast<std::uint8_t>(code);
    return 0xFF;
}

}  // namespace

char DigitCharOf(std::uint8_t code) {
    return code <= kLastDigitCode ? CharOf(code) : kNoChar;
}

char NameCharOf(std::uint8_t code) {
    const bool letter = code >= kFirstNameCode && code <= kLastLetterCode;
    const bool sign = code >= kFirstSignCode && code <= kLastNameCode;
    return letter || sign ? CharOf(code) : kNoChar;
}

std::uint8_t DigitCodeOf(char ch) {
    const std::uint8_t code = FirstCode(ch, 0, kLastDigitCode);
    return code == 0xFF ? 0 : code;
}

std::uint8_t NameCodeOf(char ch) {
    std::uint8_t code = FirstCode(ch, kFirstNameCode, kLastLetterCode);
    if (code == 0xFF) code = FirstCode(ch, kFirstSignCode, kLastNameCode);
    return code == 0xFF ? kBlankNameCode : code;
}

std::size_t DecodeShortNumberRecords(std::span<const std::uint8_t> received, std::size_t records,
                                     ShortNumberTable& table) {
    std::size_t p = 0;
    std::size_t put = 0;
    for (std::size_t r = 0; r < records && p + kShortRecordHead <= received.size(); ++r) {
        const int position = received[p] * 16 + received[p + 1];
        const std::size_t n = received[p + 2] * 16u + received[p + 3];
        const std::size_t length = ShortRecordLength(n);
        if (p + length > received.size()) break;
        if (position >= kLowestPosition && position <= kHighestPosition &&
            n <= kShortNumberLength) {
            ShortNumberEntry& entry = table[static_cast<std::size_t>(position - 1)];
            const std::uint8_t* digits = received.data() + p + kShortRecordHead;
            // Right-aligned; the characters to the left stay as they were.
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint8_t packed = digits[i / 2];
                entry.Number[kShortNumberLength - n + i] =
                    DigitCharOf(i % 2 == 0 ? packed >> 4 : packed & 0x0F);
            }
            const std::uint8_t* name = received.data() + p + length - kShortNameLength;
            for (std::size_t j = 0; j < kShortNameLength; ++j) entry.Name[j] = NameCharOf(name[j]);
            ++put;
        }
        p += length;
    }
    return put;
}

bool ShortNumberRecords::Encode(const ParsedShortNumber& entry) {
    int position = 0;
    for (char c : entry.Position) position = position * 10 + (c - '0');
    const std::size_t n = entry.Number.size();
    const std::size_t length = ShortRecordLength(n);
    if (entry.Position.empty())
        refusal_ = "no position number at its start";
    else if (position > kHighestSendablePosition)
        refusal_ = "position " + std::to_string(position) + ", above " +
                   std::to_string(kHighestSendablePosition);
    else if (n > kShortNumberLength)
        refusal_ = "a number of " + std::to_string(n) + " digits, more than " +
                   std::to_string(kShortNumberLength);
    else if (size_ + length > bytes_.size())
        refusal_ =
            "more than the telephone's buffer holds (" + std::to_string(bytes_.size()) + " bytes)";
    if (!refusal_.empty()) {
        format_error_ = true;
        return false;
    }
    std::uint8_t* out = bytes_.data() + size_;
    *out++ = static_cast<std::uint8_t>(position / 16);
    *out++ = static_cast<std::uint8_t>(position % 16);
    *out++ = static_cast<std::uint8_t>(n / 16);
    *out++ = static_cast<std::uint8_t>(n % 16);
    for (std::size_t i = 0; i < n; i += 2) {
        std::uint8_t b = static_cast<std::uint8_t>(DigitCodeOf(entry.Number[i]) * 16);
        if (i + 1 < n) b = static_cast<std::uint8_t>(b + (DigitCodeOf(entry.Number[i + 1]) & 15));
        *out++ = b;
    }
    for (std::size_t j = 0; j < kShortNameLength; ++j)
        *out++ = j < entry.Name.size() ? NameCodeOf(entry.Name[j]) : kBlankNameCode;
    size_ += length;
    ++count_;
    return true;
}

void ShortNumberRecords::BuildClearRecords() {
    for (int i = kLowestPosition; i <= kHighestPosition; ++i)
        Encode(ParseShortNumberLine(std::to_string(i)));
}

}  // namespace etacs::data
