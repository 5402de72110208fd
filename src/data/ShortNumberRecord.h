#pragma once
// Short numbers as the telephone stores and sends them: one record each,
// position and digit count in two 4-bit halves, the digit codes packed two
// to a byte (the earlier one high), then ten name codes.
//
//   byte 0, 1   position div 16, position mod 16
//   byte 2, 3   n div 16, n mod 16        n: digits, 0..32
//   4 ..        the digit codes, ceil(n/2) bytes
//   then 10     name codes, blanks (16) filling a shorter name
//
// Characters go through the telephone's own table (link::TelephoneCharset).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/ShortNumberFile.h"

namespace etacs::data {

// The table's character for a digit code 0..15, 'x' for any other code.
char DigitCharOf(std::uint8_t code);
// The table's character for a name code 16..47 or 80..95, 'x' otherwise.
char NameCharOf(std::uint8_t code);
// The first digit code 0..15 showing ch; 0 when none does.
std::uint8_t DigitCodeOf(char ch);
// The first name code 16..47 showing ch, else the first of 80..95; 16 (a
// blank) when none does.
std::uint8_t NameCodeOf(char ch);

inline constexpr std::size_t kShortNumberBufferSize = 9353;
inline constexpr std::size_t kShortRecordHead = 4;
inline constexpr std::uint8_t kBlankNameCode = 16;

// 14 bytes and the packed digits.
constexpr std::size_t ShortRecordLength(std::size_t digits) {
    return kShortRecordHead + (digits + 1) / 2 + kShortNameLength;
}

// Puts the records a save received into the entry table. Records with a
// position outside 1..199 or more than 32 digits fit no entry and are
// passed over; a record that would run past the bytes received ends it.
// The number of records put in.
std::size_t DecodeShortNumberRecords(std::span<const std::uint8_t> received, std::size_t records,
                                     ShortNumberTable& table);

// The send buffer of a short-number write, filled one record at a time.
class ShortNumberRecords {
public:
    ShortNumberRecords() { bytes_.fill(0); }

    // Appends the record of one parsed line. A line without a position, a
    // position above 255 (which the telephone would take as another one)
    // or a record that does not fit the buffer is a format error: nothing
    // is appended, and the file must not be sent.
    bool Encode(const ParsedShortNumber& entry);
    // 199 empty records, positions 1..199.
    void BuildClearRecords();

    bool FormatError() const { return format_error_; }
    // What was wrong with the line of the format error; empty without one.
    const std::string& Refusal() const { return refusal_; }
    std::size_t Count() const { return count_; }
    // The bytes of all records.
    std::size_t Size() const { return size_; }
    std::uint8_t* Data() { return bytes_.data(); }

private:
    std::array<std::uint8_t, kShortNumberBufferSize> bytes_;
    std::size_t size_ = 0;
    std::size_t count_ = 0;
    bool format_error_ = false;
    std::string refusal_;
};

}  // namespace etacs::data
