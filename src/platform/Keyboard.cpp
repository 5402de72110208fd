#include "platform/Keyboard.h"

namespace etacs::platform {

bool Keyboard::Push(std::uint8_t ch, std::uint8_t scan_code) {
    ++typed_;
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back({ch, scan_code});
    return true;
}

std::uint8_t Keyboard::ReadKey() {
    if (pending_scan_) {
        pending_scan_ = false;
        return scan_after_zero_;
    }
    if (keys_.empty()) return 0;
    const Key key = keys_.front();
    keys_.pop_front();
    if (key.ch == 0) {
        pending_scan_ = true;
        scan_after_zero_ = key.scan;
    }
    return key.ch;
}

void Keyboard::Clear() {
    keys_.clear();
    pending_scan_ = false;
}

}  // namespace etacs::platform
