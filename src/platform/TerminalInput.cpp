#include "platform/TerminalInput.h"

#include "platform/Cp437.h"

namespace etacs::platform {

namespace {
constexpr std::uint8_t kEsc = 0x1B;
}

void TerminalInput::Feed(std::span<const std::uint8_t> bytes, std::int64_t now_us) {
    for (std::uint8_t b : bytes) Byte(b, now_us);
}

void TerminalInput::Tick(std::int64_t now_us) {
    if (pending_ == "\x1b" && now_us - esc_since_us_ >= kEscDelayUs) {
        pending_.clear();
        keyboard_.Push(kEsc);
    }
}

std::int64_t TerminalInput::NextDueUs() const {
    return pending_ == "\x1b" ? esc_since_us_ + kEscDelayUs : kNever;
}

void TerminalInput::EndSequence() { pending_.clear(); }

void TerminalInput::Byte(std::uint8_t b, std::int64_t now_us) {
    if (!pending_.empty()) {
        pending_.push_back(static_cast<char>(b));
        if (pending_.size() == 2) {
            // Esc and a letter is Alt+letter; the sequences proper start with [ or O.
            if (b != '[' && b != 'O') EndSequence();
            return;
        }
        // A CSI sequence ends with a byte 0x40..0x7E; an SS3 one after one byte.
        if ((pending_[1] == 'O') || (b >= 0x40 && b <= 0x7E) || pending_.size() > 32)
            EndSequence();
        return;
    }
    if (b == kEsc) {
        pending_.assign(1, '\x1b');
        esc_since_us_ = now_us;
        return;
    }
    if (b >= 0x80 || utf8_left_ > 0) {
        Utf8(b);
        return;
    }
    keyboard_.Push(b == 0x7F ? 8 : b);  // DEL is the Backspace key on terminals
}

void TerminalInput::Utf8(std::uint8_t b) {
    if (utf8_left_ > 0 && (b & 0xC0) == 0x80) {
        utf8_code_ = (utf8_code_ << 6) | (b & 0x3F);
        if (--utf8_left_ == 0) {
            if (auto ch = UnicodeToCp437(utf8_code_)) keyboard_.Push(*ch);
        }
        return;
    }
    utf8_left_ = 0;
    if ((b & 0xE0) == 0xC0) {
        utf8_code_ = b & 0x1F;
        utf8_left_ = 1;
    } else if ((b & 0xF0) == 0xE0) {
        utf8_code_ = b & 0x0F;
        utf8_left_ = 2;
    } else if ((b & 0xF8) == 0xF0) {
        utf8_code_ = b & 0x07;
        utf8_left_ = 3;
    }
}

}  // namespace etacs::platform
