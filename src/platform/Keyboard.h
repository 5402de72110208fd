#pragma once
// A BIOS-style key buffer: (character, scan code) pairs. An extended key has
// character 0 and is read as 0 followed by its scan code.

#include <array>
#include <cstdint>
#include <deque>

namespace etacs::platform {

namespace scan {
inline constexpr std::uint8_t ShiftTab = 15;
inline constexpr std::uint8_t F1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                              F9 = 67, F10 = 68;
inline constexpr std::uint8_t Home = 71;
inline constexpr std::uint8_t Up = 72;
inline constexpr std::uint8_t PgUp = 73;
inline constexpr std::uint8_t Left = 75;
inline constexpr std::uint8_t Right = 77;
inline constexpr std::uint8_t End = 79;
inline constexpr std::uint8_t Down = 80;
inline constexpr std::uint8_t PgDn = 81;
inline constexpr std::uint8_t Ins = 82;
inline constexpr std::uint8_t Del = 83;

// The scan codes of the letter keys, A to Z: what Alt+letter gives.
inline constexpr std::array<std::uint8_t, 26> Letters = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                         36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                         31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace scan

class Keyboard {
public:
    // The BIOS buffer holds 15 keys; a key typed into a full buffer is lost.
    static constexpr std::size_t kCapacity = 15;

    bool Push(std::uint8_t ch, std::uint8_t scan_code = 0);
    bool PushExtended(std::uint8_t scan_code) { return Push(0, scan_code); }

    bool KeyPressed() const { return pending_scan_ || !keys_.empty(); }
    // How many keys have been typed, kept or lost to a full buffer.
    std::uint64_t Typed() const { return typed_; }
    std::size_t Room() const { return kCapacity - keys_.size(); }
    // Pre: KeyPressed().
    std::uint8_t ReadKey();
    void Clear();

    // The BIOS keyboard flag byte at 0040:0017. It belongs to the machine,
    // not to a program: the insert toggle a prompt finds is the one the
    // user left, in this prompt or another.
    static constexpr std::uint8_t kInsertBit = 0x80;
    std::uint8_t Flags() const { return flags_; }
    bool InsertMode() const { return (flags_ & kInsertBit) != 0; }
    // What the BIOS does on Ins.
    void ToggleInsert() { flags_ ^= kInsertBit; }
    void SetInsertMode(bool on) {
        flags_ = static_cast<std::uint8_t>(on ? flags_ | kInsertBit : flags_ & ~kInsertBit);
    }

private:
    struct Key {
        std::uint8_t ch;
        std::uint8_t scan;
    };
    std::deque<Key> keys_;
    std::uint8_t scan_after_zero_ = 0;
    bool pending_scan_ = false;
    std::uint8_t flags_ = 0;
    std::uint64_t typed_ = 0;
};

}  // namespace etacs::platform
