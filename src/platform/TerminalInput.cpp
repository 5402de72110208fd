#include "platform/TerminalInput.h"

#include "platform/Chars.h"
#include "platform/Cp437.h"
#include "platform/TerminalKeys.h"

namespace etacs::platform {

namespace {

using chars::kBackspace;
using chars::kEnter;
using chars::kEsc;
constexpr std::uint8_t kDel = 0x7F;

constexpr const auto& kLetterScan = scan::Letters;

// The driver's button bits of report buttons 0, 1 and 2.
constexpr std::array<std::uint8_t, 3> kButton = {mouse_button::Left, mouse_button::Middle,
                                                 mouse_button::Right};

// Parameter and intermediate bytes, and the final byte, of a sequence.
bool IsParameter(std::uint8_t b) {
    return b >= 0x20 && b <= 0x3F;
}
bool IsFinal(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}

// The parameters of a sequence: an optional private marker (< = > ?) and
// up to four decimal numbers separated by ';'. Anything else makes it
// malformed.
struct Parameters {
    static constexpr int kMaxCount = 4;
    static constexpr int kMaxValue = 65535;

    std::uint8_t marker = 0;
    std::array<int, kMaxCount> value{};
    int count = 0;
    bool ok = true;

    int At(int i, int fallback) const { return i < count ? value[i] : fallback; }
};

Parameters Parse(const std::uint8_t* bytes, std::size_t length) {
    Parameters p;
    std::size_t i = 0;
    if (length > 0 && bytes[0] >= 0x3C && bytes[0] <= 0x3F) p.marker = bytes[i++];
    if (i < length) p.count = 1;
    for (; i < length && p.ok; ++i) {
        const std::uint8_t b = bytes[i];
        int& v = p.value[static_cast<std::size_t>(p.count - 1)];
        if (b >= '0' && b <= '9')
            v = v >= Parameters::kMaxValue / 10 ? Parameters::kMaxValue : v * 10 + (b - '0');
        else if (b == ';' && p.count < Parameters::kMaxCount)
            ++p.count;
        else
            p.ok = false;
    }
    return p;
}

}  // namespace

void TerminalInput::Feed(std::span<const std::uint8_t> bytes, std::int64_t now_us) {
    for (std::uint8_t b : bytes) {
        Expire(now_us);
        Byte(b);
        if (state_ != State::Ground) last_us_ = now_us;
    }
}

bool TerminalInput::WantsBytes() const {
    const bool may_expire_into_key = state_ == State::Esc || (state_ == State::Ss3 && length_ == 0);
    return keyboard_.Room() >= (may_expire_into_key ? 2U : 1U);
}

void TerminalInput::Tick(std::int64_t now_us) {
    Expire(now_us);
}

std::int64_t TerminalInput::NextDueUs() const {
    return state_ == State::Ground ? kNever : last_us_ + kEscDelayUs;
}

void TerminalInput::Expire(std::int64_t now_us) {
    if (state_ == State::Ground || now_us - last_us_ < kEscDelayUs) return;
    if (state_ == State::Esc) keyboard_.Push(kEsc);
    if (state_ == State::Ss3 && length_ == 0) PushScan(kLetterScan['O' - 'A']);
    state_ = State::Ground;
}

void TerminalInput::Byte(std::uint8_t b) {
    switch (state_) {
    case State::Ground:
        GroundByte(b);
        break;
    case State::Esc:
        EscByte(b);
        break;
    case State::Csi:
        CsiByte(b);
        break;
    case State::Ss3:
        Ss3Byte(b);
        break;
    case State::ConsoleFn:
        ConsoleFnByte(b);
        break;
    case State::X10Mouse:
        X10Byte(b);
        break;
    }
}

void TerminalInput::Restart(State state) {
    state_ = state;
    length_ = 0;
    overlong_ = false;
}

void TerminalInput::Keep(std::uint8_t b) {
    if (length_ < seq_.size())
        seq_[length_++] = b;
    else
        overlong_ = true;
}

// A byte that cannot belong to the sequence ends it unfinished; the byte is
// then read as if no sequence had been open.
void TerminalInput::Interrupted(std::uint8_t b) {
    state_ = State::Ground;
    GroundByte(b);
}

void TerminalInput::GroundByte(std::uint8_t b) {
    if (utf8_left_ > 0) {
        if ((b & 0xC0) == 0x80) {
            Utf8Continue(b);
            return;
        }
        utf8_left_ = 0;  // cut short: the character is lost, the byte is not
    }
    if (b == kEsc)
        Restart(State::Esc);
    else if (b < 0x20 || b == kDel)
        ControlKey(b);
    else if (b < 0x80)
        keyboard_.Push(b);
    else
        Utf8Start(b, false);
}

void TerminalInput::ControlKey(std::uint8_t b) {
    switch (b) {
    case 0:
        return;  // Ctrl+Space: the BIOS has no character for it
    case kDel:
    case kBackspace:
        keyboard_.Push(kBackspace);
        return;
    case '\n':
    case '\r':
        keyboard_.Push(kEnter);
        return;
    default:
        keyboard_.Push(b);  // Tab, Ctrl+letters and the other control characters
    }
}

void TerminalInput::PushScan(std::uint8_t scan) {
    if (scan == 0) return;
    if (scan == scan::Ins) keyboard_.ToggleInsert();
    keyboard_.PushExtended(scan);
}

void TerminalInput::EscByte(std::uint8_t b) {
    if (b == '[') {
        Restart(State::Csi);
    } else if (b == 'O') {
        Restart(State::Ss3);
    } else if (b == kEsc) {
        keyboard_.Push(kEsc);  // the first of two Esc presses
    } else if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') {
        state_ = State::Ground;
        PushScan(kLetterScan[static_cast<std::size_t>((b | 0x20) - 'a')]);
    } else {
        // Alt with any other key has no use here; a character is read to
        // its end so that its bytes do not come out as text.
        state_ = State::Ground;
        if (b >= 0x80) Utf8Start(b, true);
    }
}

void TerminalInput::CsiByte(std::uint8_t b) {
    if (length_ == 0 && b == '[' && !overlong_) {
        state_ = State::ConsoleFn;
    } else if (b == '$' && length_ > 0 && seq_[0] < 0x3C) {
        // rxvt's Shift form, Esc [ n $, ends in what is otherwise an
        // intermediate byte.
        state_ = State::Ground;
        if (!overlong_) FinishCsi(b);
    } else if (IsParameter(b)) {
        Keep(b);
    } else if (IsFinal(b)) {
        state_ = State::Ground;
        if (b == 'M' && length_ == 0 && !overlong_)
            Restart(State::X10Mouse);
        else if (!overlong_)
            FinishCsi(b);
    } else if (b == kEsc) {
        Restart(State::Esc);
    } else {
        Interrupted(b);
    }
}

void TerminalInput::Ss3Byte(std::uint8_t b) {
    if (IsParameter(b)) {
        Keep(b);
    } else if (IsFinal(b)) {
        state_ = State::Ground;
        if (!overlong_) FinishSs3(b);
    } else if (b == kEsc) {
        Restart(State::Esc);
    } else {
        Interrupted(b);
    }
}

void TerminalInput::ConsoleFnByte(std::uint8_t b) {
    if (b >= 'A' && b <= 'E') {
        state_ = State::Ground;
        PushScan(FunctionKey(b - 'A' + 1).plain);
    } else if (b == kEsc) {
        Restart(State::Esc);
    } else if (IsParameter(b) || IsFinal(b)) {
        state_ = State::Ground;  // not a key the console sends: dropped
    } else {
        Interrupted(b);
    }
}

// X10 reports carry button, column and row as single bytes offset by 32.
void TerminalInput::X10Byte(std::uint8_t b) {
    Keep(b);
    if (length_ < 3) return;
    state_ = State::Ground;
    if (seq_[0] < 32) return;
    MouseReport(seq_[0] - 32, seq_[1] - 32, seq_[2] - 32, false);
}

void TerminalInput::FinishCsi(std::uint8_t final_byte) {
    const Parameters p = Parse(seq_.data(), length_);
    if (!p.ok) return;
    if (p.marker == '<') {
        if ((final_byte == 'M' || final_byte == 'm') && p.count == 3)
            MouseReport(p.value[0], p.value[1], p.value[2], final_byte == 'm');
        return;
    }
    if (p.marker != 0) return;  // answers to queries and private forms: no keys
    switch (final_byte) {
    case '~':
    case '^':
    case '$':
    case '@':
        if (const auto key = NumberedKey(p.At(0, 0)))
            PushScan(ScanFor(*key, final_byte == '~' ? p.At(1, 1) : RxvtModifier(final_byte)));
        return;
    case 'Z':
        PushScan(scan::ShiftTab);
        return;
    case 'O':
        // Focus went elsewhere: a button released there is never reported.
        held_ = 0;
        mouse_.ReleaseAll();
        return;
    default:
        if (const auto key = LetterKey(final_byte)) PushScan(ScanFor(*key, p.At(1, 1)));
    }
}

void TerminalInput::FinishSs3(std::uint8_t final_byte) {
    const Parameters p = Parse(seq_.data(), length_);
    if (!p.ok || p.marker != 0) return;
    if (const auto key = LetterKey(final_byte)) {
        // Old xterms put the modifier alone: Esc O 5 P.
        PushScan(ScanFor(*key, p.count > 0 ? p.value[static_cast<std::size_t>(p.count - 1)] : 1));
    } else if (final_byte == 'M') {
        keyboard_.Push(kEnter);  // keypad Enter in application mode
    } else if (final_byte >= 'j' && final_byte <= 'y' && p.count == 0) {
        keyboard_.Push(final_byte - 0x40);  // keypad * + , - . / 0-9 in application mode
    }
}

void TerminalInput::MouseReport(int code, int column, int row, bool release) {
    constexpr int kModifierBits = 4 | 8 | 16;
    constexpr int kWheelOrExtraBits = 64 | 128;
    code &= ~kModifierBits;
    if (code & kWheelOrExtraBits) return;
    // Motion (+32) with a button says it is held, as a press does. Button 3
    // is motion without one, or an X10 release of whichever it was.
    const int button = code & 3;
    if (button == 3)
        held_ = 0;
    else if (release)
        held_ &= static_cast<std::uint8_t>(~kButton[static_cast<std::size_t>(button)]);
    else
        held_ |= kButton[static_cast<std::size_t>(button)];
    const auto clamp = [](int v) { return static_cast<std::uint16_t>(v < 0 ? 0 : v); };
    mouse_.Report(clamp(column), clamp(row), held_);
}

void TerminalInput::Utf8Start(std::uint8_t b, bool discard) {
    utf8_discard_ = discard;
    if (b >= 0xC2 && b <= 0xDF) {
        utf8_code_ = b & 0x1F;
        utf8_min_ = 0x80;
        utf8_left_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        utf8_code_ = b & 0x0F;
        utf8_min_ = 0x800;
        utf8_left_ = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
        utf8_code_ = b & 0x07;
        utf8_min_ = 0x10000;
        utf8_left_ = 3;
    }
    // Anything else cannot start a character and is dropped.
}

void TerminalInput::Utf8Continue(std::uint8_t b) {
    utf8_code_ = (utf8_code_ << 6) | (b & 0x3F);
    if (--utf8_left_ > 0 || utf8_discard_) return;
    const char32_t cp = utf8_code_;
    if (cp < utf8_min_ || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return;
    // The glyphs of the control codes (a smiley is 0x01) would type Ctrl keys.
    const auto ch = TextToCp437(cp);
    if (ch && *ch >= 0x20 && *ch != kDel) keyboard_.Push(*ch);
}

}  // namespace etacs::platform
