#pragma once
// The telephone outside test mode: keys pressed on the program's keypad and
// what the display shows in answer, as display-stream bytes.
//
// Normal layer: digits, *, # dial; CLR erases the last digit; R/s brings
// back the number called last; SEND calls, END hangs up. MODE layer: a
// digit shows the short number kept at that position (0 is 10), * locks
// the keypad and # unlocks it, CLR clears the whole number, R/s shows the
// telephone's own number. While locked only MODE and MODE # are taken.

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Memory.h"

namespace etacs::sim {

class Handset {
public:
    static constexpr std::size_t kMaxNumber = 32;

    // Back in service (powered up, or out of test mode): the whole display
    // anew, the number, any call and the lock gone.
    std::vector<std::uint8_t> ServiceDisplay();
    // A key code from the PC, normal or MODE layer, with the memory the
    // MODE layer shows; unknown codes and the release code change nothing.
    std::vector<std::uint8_t> Key(std::uint8_t code, const Memory& memory);
    // The little changes a telephone in service shows every few seconds.
    std::vector<std::uint8_t> Traffic();
    // What the next Traffic will be, nothing changed.
    std::vector<std::uint8_t> NextTraffic() const;

    const std::string& Number() const { return number_; }
    bool Locked() const { return locked_; }

private:
    std::vector<std::uint8_t> NormalKey(std::uint8_t code);
    std::vector<std::uint8_t> ModeKey(std::uint8_t code, const Memory& memory);
    std::vector<std::uint8_t> Dial(char digit);
    std::vector<std::uint8_t> Erase();
    std::vector<std::uint8_t> Call();
    std::vector<std::uint8_t> HangUp();
    std::vector<std::uint8_t> ShortNumberAt(int position, const Memory& memory);
    std::vector<std::uint8_t> OwnNumber(const Memory& memory);
    std::vector<std::uint8_t> Lock(bool on);
    // The number line cleared and number shown in it.
    std::vector<std::uint8_t> ShowNumber(const std::string& number);
    static std::vector<std::uint8_t> ShowText(const char* text);

    std::string number_;
    std::string last_called_;
    bool calling_ = false;
    bool locked_ = false;
    bool signal_lamp_ = false;
    bool speech_shown_ = false;
};

}  // namespace etacs::sim
