#pragma once
// The model of the handset's display that the telephone streams to the PC
// while it is connected, and the interpreter that applies one received byte
// at a time to it. Idle loops poll it; the handset window paints it and
// clears the changed flags.

#include <array>
#include <cstdint>
#include <string>

#include "link/PhoneLink.h"

namespace etacs::link {

class HandsetDisplay : public PhoneLink {
public:
    static constexpr std::size_t kNumberLineLength = 32;
    static constexpr std::size_t kTextLineLength = 23;
    static constexpr std::uint16_t kSteady = 0;
    static constexpr std::uint16_t kBlinking = 0x80;

    explicit HandsetDisplay(serial::UartDriver& driver);

    // Takes at most one byte from the port and applies it. True when a byte
    // was taken, whatever it meant; never waits.
    bool PollHandset();
    void ResetDisplay();
    std::string CopyTextLine() const { return TextLine; }

    // Set by the interpreter, cleared only by the painter.
    bool TextLineChanged = false;
    bool NumberLineChanged = false;
    bool PlainLampsChanged = false;
    bool ColourLampsChanged = false;
    bool StatusLampsChanged = false;
    // A plain lamp was switched: the next insert-blank code only clears this.
    bool SuppressShift = false;
    // 0, or the prefix (0x60-0x9F) whose parameter byte comes next.
    std::uint8_t PendingPrefix = 0;
    std::uint16_t OffColour = 6;
    // Text-mode attributes: colour in the low four bits, 0x80 blinking.
    std::array<std::uint16_t, 12> PlainLamps{};
    std::array<std::uint16_t, 4> ColourLamps{};
    // Element 1 is never set by the telephone and survives a reset.
    std::array<std::uint16_t, 4> StatusLamps{};
    std::uint16_t NumberLineBlink = kSteady;
    // Invariant: at most 32 characters (code page 437).
    std::string NumberLine;
    std::uint16_t TextLineBlink = kSteady;
    // Invariant: at most 23 characters (code page 437).
    std::string TextLine;

private:
    void Interpret(std::uint8_t b);
    void ScrollIntoNumberLine(std::uint8_t code);
    void ScrollIntoTextLine(std::uint8_t code);
    void DisplayControl(std::uint8_t control);
    void PutTextChar(std::uint8_t prefix, std::uint8_t character);
    void SetPlainLamp(std::uint8_t prefix, std::uint8_t level);
    void SetColourLamp(std::uint8_t prefix, std::uint8_t level);
    void StatusCode(std::uint8_t status);
    void ApplyParameter(std::uint8_t prefix, std::uint8_t b);
};

}  // namespace etacs::link
