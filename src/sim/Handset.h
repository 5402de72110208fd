#pragma once
// The telephone outside test mode: keys pressed on the program's keypad and
// what the display shows in answer, as display-stream bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace etacs::sim {

class Handset {
public:
    static constexpr std::size_t kMaxNumber = 32;

    // Back in service (powered up, or out of test mode): the whole display
    // anew, the number and any call gone.
    std::vector<std::uint8_t> ServiceDisplay();
    // A key code from the PC, normal or MODE layer; unknown codes and the
    // release code change nothing.
    std::vector<std::uint8_t> Key(std::uint8_t code);
    // The little changes a telephone in service shows every few seconds.
    std::vector<std::uint8_t> Traffic();

    const std::string& Number() const { return number_; }

private:
    std::vector<std::uint8_t> Dial(char digit);
    std::vector<std::uint8_t> Erase();
    std::vector<std::uint8_t> Call();
    std::vector<std::uint8_t> HangUp();
    static std::vector<std::uint8_t> ShowText(const char* text);

    std::string number_;
    bool calling_ = false;
    bool signal_lamp_ = false;
    bool speech_shown_ = false;
};

}  // namespace etacs::sim
