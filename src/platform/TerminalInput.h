#pragma once
// Turns the terminal's bytes into keys in the BIOS key buffer and mouse
// reports for the mouse driver. A function of the bytes and the times it is
// given, so tests can feed it sequences; how the bytes are split into Feed
// calls makes no difference.
//
// Keys: UTF-8 text becomes CP437, ø and Ø the code page 865 bytes
// TextToCp437 gives them (any other character CP437 lacks is dropped);
// Enter, Tab, Backspace, Esc and Ctrl+letters are characters; cursor,
// editing and function keys in the forms xterm, rxvt, tmux and the Linux
// console send become extended keys, their Shift, Ctrl and Alt forms the
// codes an enhanced BIOS gives. Alt+letter arrives as Esc and the letter: the
// presenter asks the terminal for that form (mode 1036), because 8-bit meta
// bytes could not be told from UTF-8. Ins also flips the insert flag, as the
// BIOS does.
//
// Mouse: SGR reports (mode 1006) and the old X10 form. The terminal reports
// changes only, so the buttons held are kept here: a press holds its button
// until its release, and a motion report without a button or a focus-out
// (mode 1004) lets them all go, since a release may be lost outside the
// window.
//
// Unknown or malformed sequences are swallowed whole; their bytes never
// become keys. An incomplete sequence that gets no next byte within
// kEscDelayUs ends there: a lone Esc is the Esc key, Esc O is Alt+O, and
// anything longer is dropped.

#include <array>
#include <cstdint>

#include "platform/Keyboard.h"
#include "platform/Mouse.h"
#include "platform/Presenter.h"

namespace etacs::platform {

class TerminalInput final : public InputSink {
public:
    // A lone Esc is Esc once this much time has passed without a follower.
    static constexpr std::int64_t kEscDelayUs = 25'000;
    // Parameter bytes kept of one sequence; a longer sequence is still read
    // to its end, then dropped.
    static constexpr std::size_t kMaxSequence = 32;

    // Pre: keyboard and mouse outlive the decoder.
    TerminalInput(Keyboard& keyboard, Mouse& mouse) : keyboard_(keyboard), mouse_(mouse) {}

    void Feed(std::span<const std::uint8_t> bytes, std::int64_t now_us) override;
    // Room in the key buffer for what the next byte can make: one key, or
    // two where a pending Esc (or Esc O) may time out into a key first.
    bool WantsBytes() const override;
    void Tick(std::int64_t now_us) override;
    std::int64_t NextDueUs() const override;

private:
    enum class State : std::uint8_t {
        Ground,
        Esc,        // Esc seen
        Csi,        // Esc [ and its parameter bytes
        Ss3,        // Esc O and its parameter bytes
        ConsoleFn,  // Esc [ [ : the Linux console's F1-F5
        X10Mouse,   // Esc [ M and up to three raw bytes
    };

    void Expire(std::int64_t now_us);
    void Byte(std::uint8_t b);
    void GroundByte(std::uint8_t b);
    void EscByte(std::uint8_t b);
    void CsiByte(std::uint8_t b);
    void Ss3Byte(std::uint8_t b);
    void ConsoleFnByte(std::uint8_t b);
    void X10Byte(std::uint8_t b);
    void Keep(std::uint8_t b);
    void Restart(State state);
    void Interrupted(std::uint8_t b);
    void FinishCsi(std::uint8_t final_byte);
    void FinishSs3(std::uint8_t final_byte);
    void ControlKey(std::uint8_t b);
    void PushScan(std::uint8_t scan);
    void MouseReport(int code, int column, int row, bool release);
    void Utf8Start(std::uint8_t b, bool discard);
    void Utf8Continue(std::uint8_t b);

    Keyboard& keyboard_;
    Mouse& mouse_;

    State state_ = State::Ground;
    std::int64_t last_us_ = 0;  // when the pending sequence got its last byte
    std::array<std::uint8_t, kMaxSequence> seq_{};
    std::size_t length_ = 0;
    bool overlong_ = false;

    // Invariant: utf8_left_ > 0 only while a multi-byte character is open.
    char32_t utf8_code_ = 0;
    char32_t utf8_min_ = 0;  // smallest code point of this length: shorter forms are invalid
    int utf8_left_ = 0;
    bool utf8_discard_ = false;  // an Alt+character, read to its end and ignored

    std::uint8_t held_ = 0;  // mouse buttons down, as the reports have told
};

}  // namespace etacs::platform
