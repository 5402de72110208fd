#include "defs/EditorRecord.h"

#include <algorithm>

#include "platform/RecordLayout.h"

namespace etacs::defs {

namespace {

using platform::At;

// The record's fields at their byte offsets.
constexpr std::tuple kLayout{At<&EditorRecord::hot_key_char>{0}, At<&EditorRecord::hot_key_scan>{1},
                             At<&EditorRecord::column>{2},       At<&EditorRecord::row>{4},
                             At<&EditorRecord::label_length>{6}, At<&EditorRecord::label_bytes>{7},
                             At<&EditorRecord::spare_data>{27},  At<&EditorRecord::area>{31},
                             At<&EditorRecord::address>{32},     At<&EditorRecord::length>{34},
                             At<&EditorRecord::char_set>{35},    At<&EditorRecord::no_click>{67},
                             At<&EditorRecord::number>{68},      At<&EditorRecord::page>{69},
                             At<&EditorRecord::spare_link>{70}};
static_assert(platform::FillsRecord(kEditorRecordSize, kLayout));

}  // namespace

std::string EditorRecord::Label() const {
    const std::size_t n = std::min<std::size_t>(label_length, kLabelMax);
    return std::string(label_bytes.begin(), label_bytes.begin() + static_cast<long>(n));
}

void EditorRecord::SetLabel(const std::string& label) {
    const std::size_t n = std::min(label.size(), kLabelMax);
    label_length = static_cast<std::uint8_t>(n);
    label_bytes.fill(0);
    std::copy_n(label.begin(), n, label_bytes.begin());
}

EditorRecord DecodeEditorRecord(std::span<const std::uint8_t, kEditorRecordSize> bytes) {
    return platform::DecodeRecord<EditorRecord>(bytes, kLayout);
}

std::array<std::uint8_t, kEditorRecordSize> EncodeEditorRecord(const EditorRecord& record) {
    return platform::EncodeRecord<kEditorRecordSize>(record, kLayout);
}

}  // namespace etacs::defs
