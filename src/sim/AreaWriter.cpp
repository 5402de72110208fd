#include "sim/AreaWriter.h"

#include <algorithm>

#include "sim/ShortNumber.h"

namespace etacs::sim {

void AreaWriter::Store(Memory& memory, std::span<const std::uint8_t> data) {
    switch (area_) {
    case Area::Customer:
        Append(memory.customer, data);
        break;
    case Area::Radio:
        Append(memory.radio, data);
        break;
    case Area::Country:
        StoreCountry(memory, data);
        break;
    case Area::ShortNumbers:
        StoreShortNumber(memory, data);
        break;
    }
}

void AreaWriter::Append(std::span<std::uint8_t> target, std::span<const std::uint8_t> data) {
    const std::size_t room = target.size() - std::min(offset_, target.size());
    const std::size_t n = std::min(room, data.size());
    std::copy_n(data.begin(), n, target.begin() + static_cast<std::ptrdiff_t>(offset_));
    offset_ += n;
}

void AreaWriter::StoreCountry(Memory& memory, std::span<const std::uint8_t> data) {
    Append(record_, data);
    if (offset_ < kCountrySize) return;
    const std::size_t number = record_[0];
    if (number < kCountryRecords) memory.country[number] = record_;
}

void AreaWriter::StoreShortNumber(Memory& memory, std::span<const std::uint8_t> data) {
    const std::optional<ShortNumber> entry = DecodeShortNumber(data);
    if (!entry) return;
    if (IsClearingRecord(*entry)) {
        memory.short_numbers.erase(entry->position);
        return;
    }
    const std::size_t length = ShortNumberLength(static_cast<int>(entry->digits.size()));
    memory.short_numbers[entry->position].assign(
        data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
}

}  // namespace etacs::sim
