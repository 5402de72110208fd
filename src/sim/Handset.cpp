#include "sim/Handset.h"

#include "sim/Codes.h"
#include "sim/DisplayText.h"

namespace etacs::sim {

namespace {
constexpr const char* kIdleText = "IN SERVICE";
constexpr const char* kCallText = "CALLING";
}  // namespace

std::vector<std::uint8_t> Handset::ShowText(const char* text) {
    std::vector<std::uint8_t> out{display::kClearText};
    const std::vector<std::uint8_t> codes = display::TextCodes(text);
    out.insert(out.end(), codes.begin(), codes.end());
    return out;
}

std::vector<std::uint8_t> Handset::ServiceDisplay() {
    number_.clear();
    calling_ = false;
    signal_lamp_ = false;
    speech_shown_ = false;
    std::vector<std::uint8_t> out{display::kReset, display::kClearNumber};
    const std::vector<std::uint8_t> text = ShowText(kIdleText);
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), {display::kLampService, display::kLampOn});
    return out;
}

std::vector<std::uint8_t> Handset::Key(std::uint8_t code) {
    if (const char digit = key::DigitOfKey(code)) return Dial(digit);
    switch (code) {
    case key::kClear:
        return Erase();
    case key::kSend:
        return Call();
    case key::kEnd:
        return HangUp();
    case key::kModeOn:
        return {display::kLampA, display::kLampOn};
    case key::kModeOff:
        return {display::kLampA, display::kLampOff};
    default:
        // R/s, the MODE layer's keys and the release code: taken, nothing shown.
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
    std::vector<std::uint8_t> out = ShowText(kCallText);
    out.push_back(display::kSpeechOn);
    return out;
}

std::vector<std::uint8_t> Handset::HangUp() {
    number_.clear();
    calling_ = false;
    std::vector<std::uint8_t> out{display::kClearNumber, display::kSpeechOff};
    const std::vector<std::uint8_t> text = ShowText(kIdleText);
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

std::vector<std::uint8_t> Handset::Traffic() {
    signal_lamp_ = !signal_lamp_;
    std::vector<std::uint8_t> out{display::kLampSignal,
                                  signal_lamp_ ? display::kLampOn : display::kLampOff};
    // During a call the speech path is the call's, not the idle display's.
    if (!calling_) {
        speech_shown_ = !speech_shown_;
        out.push_back(speech_shown_ ? display::kSpeechOn : display::kSpeechOff);
    }
    return out;
}

}  // namespace etacs::sim
