#include "editor/EditorRecord.h"

#include <algorithm>

#include "platform/LittleEndian.h"

namespace etacs::editor {

namespace {
// Byte offsets in the record.
constexpr std::size_t kHotKeyChar = 0;
constexpr std::size_t kHotKeyScan = 1;
constexpr std::size_t kColumn = 2;
constexpr std::size_t kRow = 4;
constexpr std::size_t kLabelLength = 6;
constexpr std::size_t kLabel = 7;
constexpr std::size_t kSpareData = 27;
constexpr std::size_t kArea = 31;
constexpr std::size_t kAddress = 32;
constexpr std::size_t kLength = 34;
constexpr std::size_t kCharSet = 35;
constexpr std::size_t kNoClick = 67;
constexpr std::size_t kNumber = 68;
constexpr std::size_t kPage = 69;
constexpr std::size_t kSpareLink = 70;

template <std::size_t N>
void Take(std::span<const std::uint8_t, kEditorRecordSize> b, std::size_t at,
          std::array<std::uint8_t, N>& to) {
    std::copy_n(b.begin() + static_cast<long>(at), N, to.begin());
}
template <std::size_t N>
void Put(std::array<std::uint8_t, kEditorRecordSize>& b, std::size_t at,
         const std::array<std::uint8_t, N>& from) {
    std::copy(from.begin(), from.end(), b.begin() + static_cast<long>(at));
}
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

EditorRecord DecodeEditorRecord(std::span<const std::uint8_t, kEditorRecordSize> b) {
    EditorRecord r;
    r.hot_key_char = b[kHotKeyChar];
    r.hot_key_scan = b[kHotKeyScan];
    r.column = platform::ReadWordLE(b, kColumn);
    r.row = platform::ReadWordLE(b, kRow);
    r.label_length = b[kLabelLength];
    Take(b, kLabel, r.label_bytes);
    Take(b, kSpareData, r.spare_data);
    r.area = b[kArea];
    r.address = platform::ReadWordLE(b, kAddress);
    r.length = b[kLength];
    Take(b, kCharSet, r.char_set);
    r.no_click = b[kNoClick];
    r.number = b[kNumber];
    r.page = b[kPage];
    Take(b, kSpareLink, r.spare_link);
    return r;
}

std::array<std::uint8_t, kEditorRecordSize> EncodeEditorRecord(const EditorRecord& r) {
    std::array<std::uint8_t, kEditorRecordSize> b{};
    b[kHotKeyChar] = r.hot_key_char;
    b[kHotKeyScan] = r.hot_key_scan;
    platform::WriteWordLE(b, kColumn, r.column);
    platform::WriteWordLE(b, kRow, r.row);
    b[kLabelLength] = r.label_length;
    Put(b, kLabel, r.label_bytes);
    Put(b, kSpareData, r.spare_data);
    b[kArea] = r.area;
    platform::WriteWordLE(b, kAddress, r.address);
    b[kLength] = r.length;
    Put(b, kCharSet, r.char_set);
    b[kNoClick] = r.no_click;
    b[kNumber] = r.number;
    b[kPage] = r.page;
    Put(b, kSpareLink, r.spare_link);
    return b;
}

}  // namespace etacs::editor
