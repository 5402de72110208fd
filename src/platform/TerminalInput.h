#pragma once
// Turns the terminal's bytes into keys in the BIOS key buffer. A function of
// the bytes and the times it is given, so tests can feed it sequences.

#include <cstdint>
#include <string>

#include "platform/Keyboard.h"
#include "platform/Presenter.h"

namespace etacs::platform {

class TerminalInput final : public InputSink {
public:
    // A lone Esc is Esc once this much time has passed without a follower.
    static constexpr std::int64_t kEscDelayUs = 25'000;

    explicit TerminalInput(Keyboard& keyboard) : keyboard_(keyboard) {}

    void Feed(std::span<const std::uint8_t> bytes, std::int64_t now_us) override;
    void Tick(std::int64_t now_us) override;
    std::int64_t NextDueUs() const override;

private:
    void Byte(std::uint8_t b, std::int64_t now_us);
    void EndSequence();
    void Utf8(std::uint8_t b);

    Keyboard& keyboard_;
    std::string pending_;  // an escape sequence being collected
    std::int64_t esc_since_us_ = 0;
    char32_t utf8_code_ = 0;
    int utf8_left_ = 0;
};

}  // namespace etacs::platform
