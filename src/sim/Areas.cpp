#include "sim/Areas.h"

#include <algorithm>
#include <span>

#include "sim/Frame.h"
#include "sim/ShortNumber.h"

namespace etacs::sim {

namespace {

constexpr std::size_t kRadioFirstFrame = 98;
constexpr std::size_t kCountryFrame = kCountrySize / 2;

void AddBlocks(std::vector<std::vector<std::uint8_t>>& blocks, std::span<const std::uint8_t> data,
               std::size_t first_frame) {
    const std::size_t split = std::min(first_frame, data.size());
    blocks.emplace_back(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(split));
    if (split < data.size())
        blocks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(split), data.end());
}

}  // namespace

std::optional<Area> AreaOfNumber(std::uint8_t number) {
    if (number > static_cast<std::uint8_t>(Area::Country)) return std::nullopt;
    return static_cast<Area>(number);
}

std::vector<std::vector<std::uint8_t>> ReadBlocks(const Memory& memory, Area area,
                                                  const Faults& faults) {
    std::vector<std::vector<std::uint8_t>> blocks;
    switch (area) {
    case Area::Customer:
        blocks.emplace_back(memory.customer.begin(), memory.customer.end());
        break;
    case Area::Radio:
        AddBlocks(blocks, memory.radio, kRadioFirstFrame);
        break;
    case Area::Country: {
        std::vector<int> numbers = faults.country_records;
        if (numbers.empty()) {
            for (std::size_t k = 0; k < kCountryRecords; ++k)
                if (CountryRecordInUse(memory, k)) numbers.push_back(static_cast<int>(k));
        }
        for (const int number : numbers) {
            const auto k = static_cast<std::size_t>(number) % kCountryRecords;
            std::array<std::uint8_t, kCountrySize> record = memory.country[k];
            record[0] = static_cast<std::uint8_t>(number);  // the number is where it is kept
            AddBlocks(blocks, record, kCountryFrame);
        }
        break;
    }
    case Area::ShortNumbers:
        for (int position = kFirstPosition; position <= kLastPosition; ++position) {
            const auto held = memory.short_numbers.find(position);
            if (held == memory.short_numbers.end()) {
                if (faults.every_short_number)
                    blocks.push_back(EncodeShortNumber({position, "", ""}));
                continue;
            }
            const std::vector<std::uint8_t>& record = held->second;
            const std::size_t n = std::min(record.size(), kMaxPayload);
            blocks.emplace_back(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(n));
        }
        break;
    }
    return blocks;
}

}  // namespace etacs::sim
