#include "sim/Handset.h"

#include <optional>

#include "sim/Codes.h"
#include "sim/DisplayText.h"
#include "sim/ShortNumber.h"

namespace etacs::sim {

namespace {
constexpr const char* kIdleText = "IN SERVICE";
constexpr const char* kCallText = "CALLING";
constexpr const char* kEmptyText = "EMPTY";
constexpr const char* kLockedText = "LOCKED";
constexpr const char* kOwnText = "OWN NUMBER";
// The own number's ten digits in the customer data, as number-line codes.
constexpr std::size_t kOwnNumberAt = 8;
constexpr std::size_t kOwnNumberDigits = 10;

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& more) {
    out.insert(out.end(), more.begin(), more.end());
}
}  // namespace

std::vector<std::uint8_t> Handset::ShowText(const char* text) {
    std::vector<std::uint8_t> out{display::kClearText};
    Append(out, display::TextCodes(text));
    return out;
}

std::vector<std::uint8_t> Handset::ShowNumber(const std::string& number) {
    number_ = number.substr(0, kMaxNumber);
    std::vector<std::uint8_t> out{display::kClearNumber};
    for (char c : number_) out.push_back(display::DigitCode(c));
    return out;
}

std::vector<std::uint8_t> Handset::ServiceDisplay() {
    number_.clear();
    calling_ = false;
    locked_ = false;
    signal_lamp_ = false;
    speech_shown_ = false;
    std::vector<std::uint8_t> out{display::kReset, display::kClearNumber};
    Append(out, ShowText(kIdleText));
    out.insert(out.end(), {display::kLampService, display::kLampOn});
    return out;
}

std::vector<std::uint8_t> Handset::Key(std::uint8_t code, const Memory& memory) {
    switch (code) {
    case key::kModeOn:
        return {display::kLampA, display::kLampOn};
    case key::kModeOff:
        return {display::kLampA, display::kLampOff};
    default:
        break;
    }
    const bool mode_key = (code >= key::kModeDigit1 && code <= key::kModeHash) ||
                          code == key::kModeClear || code == key::kModeRecall;
    if (locked_ && code != key::kModeHash) return {};
    return mode_key ? ModeKey(code, memory) : NormalKey(code);
}

std::vector<std::uint8_t> Handset::NormalKey(std::uint8_t code) {
    if (const char digit = key::DigitOfKey(code)) return Dial(digit);
    switch (code) {
    case key::kClear:
        return Erase();
    case key::kRecall:
        return number_.empty() && !last_called_.empty() ? ShowNumber(last_called_)
                                                        : std::vector<std::uint8_t>{};
    case key::kSend:
        return Call();
    case key::kEnd:
        return HangUp();
    default:
        return {};  // the release code, and what the telephone does not know
    }
}

std::vector<std::uint8_t> Handset::ModeKey(std::uint8_t code, const Memory& memory) {
    if (code >= key::kModeDigit1 && code <= key::kModeDigit9)
        return ShortNumberAt(code - key::kModeDigit1 + 1, memory);
    switch (code) {
    case key::kModeDigit0:
        return ShortNumberAt(10, memory);
    case key::kModeStar:
        return Lock(true);
    case key::kModeHash:
        return Lock(false);
    case key::kModeClear:
        return number_.empty() ? std::vector<std::uint8_t>{} : ShowNumber("");
    case key::kModeRecall:
        return OwnNumber(memory);
    default:
        return {};
    }
}

std::vector<std::uint8_t> Handset::Dial(char digit) {
    if (number_.size() >= kMaxNumber) return {};
    number_.push_back(digit);
    return {display::DigitCode(digit)};
}

std::vector<std::uint8_t> Handset::Erase() {
    if (number_.empty()) return {};
    number_.pop_back();
    return {display::kDeleteLast, display::kInsertBlank};
}

std::vector<std::uint8_t> Handset::Call() {
    if (number_.empty()) return {};
    calling_ = true;
    last_called_ = number_;
    std::vector<std::uint8_t> out = ShowText(kCallText);
    out.push_back(display::kSpeechOn);
    return out;
}

std::vector<std::uint8_t> Handset::HangUp() {
    number_.clear();
    calling_ = false;
    std::vector<std::uint8_t> out{display::kClearNumber, display::kSpeechOff};
    Append(out, ShowText(kIdleText));
    return out;
}

// The number and, in the text line, the name kept at a position, in the
// codes they are kept in.
std::vector<std::uint8_t> Handset::ShortNumberAt(int position, const Memory& memory) {
    const auto held = memory.short_numbers.find(position);
    const std::optional<ShortNumber> entry =
        held == memory.short_numbers.end() ? std::nullopt : DecodeShortNumber(held->second);
    if (!entry) {
        std::vector<std::uint8_t> out = ShowNumber("");
        Append(out, ShowText(kEmptyText));
        return out;
    }
    std::vector<std::uint8_t> out = ShowNumber(entry->digits);
    out.push_back(display::kClearText);
    const std::vector<std::uint8_t>& record = held->second;
    out.insert(out.end(), record.end() - static_cast<std::ptrdiff_t>(kNameLength), record.end());
    return out;
}

std::vector<std::uint8_t> Handset::OwnNumber(const Memory& memory) {
    std::string own;
    for (std::size_t i = 0; i < kOwnNumberDigits; ++i) {
        const char c = display::DigitOfCode(memory.customer[kOwnNumberAt + i]);
        if (c != '\0') own.push_back(c);
    }
    std::vector<std::uint8_t> out = ShowNumber(own);
    Append(out, ShowText(kOwnText));
    return out;
}

std::vector<std::uint8_t> Handset::Lock(bool on) {
    if (locked_ == on) return {};
    locked_ = on;
    std::vector<std::uint8_t> out{on ? display::kLockedOn : display::kLockedOff};
    Append(out, ShowText(on ? kLockedText : kIdleText));
    return out;
}

std::vector<std::uint8_t> Handset::NextTraffic() const {
    std::vector<std::uint8_t> out{display::kLampSignal,
                                  signal_lamp_ ? display::kLampOff : display::kLampOn};
    // During a call the speech path is the call's, not the idle display's.
    if (!calling_) out.push_back(speech_shown_ ? display::kSpeechOff : display::kSpeechOn);
    return out;
}

std::vector<std::uint8_t> Handset::Traffic() {
    std::vector<std::uint8_t> out = NextTraffic();
    signal_lamp_ = !signal_lamp_;
    if (!calling_) speech_shown_ = !speech_shown_;
    return out;
}

}  // namespace etacs::sim
