#include "defs/MenuRecord.h"

#include <algorithm>

#include "platform/RecordLayout.h"

namespace etacs::defs {

namespace {

using platform::At;

// The record's fields at their byte offsets.
constexpr std::tuple kLayout{At<&MenuRecord::hot_key_char>{0}, At<&MenuRecord::hot_key_scan>{1},
                             At<&MenuRecord::column>{2},       At<&MenuRecord::row>{4},
                             At<&MenuRecord::kind>{6},         At<&MenuRecord::number>{7},
                             At<&MenuRecord::text_length>{9},  At<&MenuRecord::text_bytes>{10},
                             At<&MenuRecord::hot_letter>{30},  At<&MenuRecord::position>{31},
                             At<&MenuRecord::spare>{32}};
static_assert(platform::FillsRecord(kMenuRecordSize, kLayout));

}  // namespace

std::string MenuRecord::Text() const {
    const std::size_t n = std::min<std::size_t>(text_length, kMenuTextMax);
    return std::string(text_bytes.begin(), text_bytes.begin() + static_cast<long>(n));
}

void MenuRecord::SetText(const std::string& text) {
    const std::size_t n = std::min(text.size(), kMenuTextMax);
    text_length = static_cast<std::uint8_t>(n);
    text_bytes.fill(0);
    std::copy_n(text.begin(), n, text_bytes.begin());
}

MenuRecord DecodeMenuRecord(std::span<const std::uint8_t, kMenuRecordSize> bytes) {
    return platform::DecodeRecord<MenuRecord>(bytes, kLayout);
}

std::array<std::uint8_t, kMenuRecordSize> EncodeMenuRecord(const MenuRecord& record) {
    return platform::EncodeRecord<kMenuRecordSize>(record, kLayout);
}

}  // namespace etacs::defs
