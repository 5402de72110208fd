#pragma once
// The PC keys that terminals' escape sequences stand for: the extended
// keys in the four shift states an enhanced BIOS tells apart, found by the
// sequence's number or final letter and its modifier.

#include <cstdint>
#include <optional>

namespace etacs::platform {

// One extended key's scan codes, plain, with Shift, Ctrl and Alt; 0 where
// the BIOS gives no key.
struct ExtendedKey {
    std::uint8_t plain, shift, ctrl, alt;
};

// F1-F12. Pre: 1 <= n <= 12.
ExtendedKey FunctionKey(int n);

// The keys sent as Esc [ n ~: the VT220 and Linux console forms, rxvt's
// Home (7) and End (8), and the function keys.
std::optional<ExtendedKey> NumberedKey(int n);

// The keys sent as a final letter after Esc [ or Esc O.
std::optional<ExtendedKey> LetterKey(std::uint8_t final_byte);

// The scan code for xterm's modifier parameter, 1 + (Shift 1 | Alt 2 |
// Ctrl 4 | Meta 8); the BIOS lets Alt win over Ctrl and Ctrl over Shift.
std::uint8_t ScanFor(const ExtendedKey& key, int modifier);

// rxvt marks its modified keys by the final byte instead of a parameter:
// ^ Ctrl, $ Shift, @ Ctrl+Shift; given as xterm's modifier numbers.
int RxvtModifier(std::uint8_t final_byte);

}  // namespace etacs::platform
