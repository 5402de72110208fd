#pragma once
// A record of a binary file as a table of its fields, each member of the
// record's struct with its byte offset. Decoding and encoding walk the same
// table, so a field's place is written once, and a table that leaves a gap,
// overlaps or runs past its record does not compile. Numbers are
// little-endian, as the PC's files keep them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>

#include "platform/LittleEndian.h"

namespace etacs::platform {

template <typename T>
struct FieldWidth;
template <>
struct FieldWidth<std::uint8_t> : std::integral_constant<std::size_t, 1> {};
template <>
struct FieldWidth<std::uint16_t> : std::integral_constant<std::size_t, 2> {};
template <std::size_t N>
struct FieldWidth<std::array<std::uint8_t, N>> : std::integral_constant<std::size_t, N> {};

namespace record_layout {
template <typename Record, typename Field>
Record RecordOf(Field Record::*);
template <typename Record, typename Field>
Field FieldOf(Field Record::*);
}  // namespace record_layout

// The struct of a member pointer such as &MenuRecord::row, and its field's type.
template <auto Member>
using RecordOf = decltype(record_layout::RecordOf(Member));
template <auto Member>
using FieldOf = decltype(record_layout::FieldOf(Member));

// The member Member of a record, at byte offset.
template <auto Member>
struct At {
    using Field = FieldOf<Member>;
    static constexpr std::size_t kWidth = FieldWidth<Field>::value;
    std::size_t offset;

    template <typename Record>
    void Decode(std::span<const std::uint8_t> bytes, Record& record) const {
        Field& field = record.*Member;
        if constexpr (std::is_same_v<Field, std::uint8_t>) {
            field = bytes[offset];
        } else if constexpr (std::is_same_v<Field, std::uint16_t>) {
            field = ReadWordLE(bytes, offset);
        } else {
            std::copy_n(bytes.begin() + static_cast<long>(offset), kWidth, field.begin());
        }
    }

    template <typename Record>
    void Encode(const Record& record, std::span<std::uint8_t> bytes) const {
        const Field& field = record.*Member;
        if constexpr (std::is_same_v<Field, std::uint8_t>) {
            bytes[offset] = field;
        } else if constexpr (std::is_same_v<Field, std::uint16_t>) {
            WriteWordLE(bytes, offset, field);
        } else {
            std::copy(field.begin(), field.end(), bytes.begin() + static_cast<long>(offset));
        }
    }
};

// True when the fields follow each other from byte 0 and end at size.
template <typename... Fields>
constexpr bool FillsRecord(std::size_t size, const std::tuple<Fields...>& fields) {
    std::size_t next = 0;
    bool in_order = true;
    std::apply(
        [&](const auto&... field) {
            ((in_order = in_order && field.offset == next, next += field.kWidth), ...);
        },
        fields);
    return in_order && next == size;
}

template <typename Record, std::size_t Size, typename... Fields>
Record DecodeRecord(std::span<const std::uint8_t, Size> bytes,
                    const std::tuple<Fields...>& fields) {
    Record record;
    std::apply([&](const auto&... field) { (field.Decode(bytes, record), ...); }, fields);
    return record;
}

template <std::size_t Size, typename Record, typename... Fields>
std::array<std::uint8_t, Size> EncodeRecord(const Record& record,
                                            const std::tuple<Fields...>& fields) {
    std::array<std::uint8_t, Size> bytes{};
    std::apply([&](const auto&... field) { (field.Encode(record, bytes), ...); }, fields);
    return bytes;
}

}  // namespace etacs::platform
