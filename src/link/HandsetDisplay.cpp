#include "link/HandsetDisplay.h"

#include "link/TelephoneCharset.h"

namespace etacs::link {

namespace {
constexpr std::uint16_t kLampOn = 7;
constexpr std::uint16_t kLampBlinking = 0x87;
constexpr std::uint32_t kShortPauseMs = 1000;
constexpr std::uint32_t kLongPauseMs = 2500;

// Scrolls c in at the right; the line keeps its length (an empty line
// becomes one character long).
void ScrollIn(std::string& line, std::uint8_t c, std::size_t max_length) {
    if (!line.empty()) line.erase(0, 1);
    line.push_back(static_cast<char>(c));
    if (line.size() > max_length) line.erase(0, line.size() - max_length);
}
}  // namespace

HandsetDisplay::HandsetDisplay(serial::UartDriver& driver) : PhoneLink(driver) {
    ResetDisplay();
}

bool HandsetDisplay::PollHandset() {
    std::uint8_t b = 0;
    if (!ReceiveByte(b)) return false;
    if (PendingPrefix != 0) {
        const std::uint8_t prefix = PendingPrefix;
        // Every prefix takes exactly one parameter byte, whatever it is, so
        // the stream stays in step even for prefixes without a meaning.
        PendingPrefix = 0;
        ApplyParameter(prefix, b);
    } else {
        Interpret(b);
    }
    return true;
}

void HandsetDisplay::Interpret(std::uint8_t b) {
    if (b <= 0x0F) {
        ScrollIntoNumberLine(b);
    } else if (b <= 0x2F || (b >= 0x50 && b <= 0x5F)) {
        ScrollIntoTextLine(b);
    } else if (b <= 0x3F) {
        DisplayControl(b);
    } else if (b <= 0x4F) {
        if (b == 0x44) ResetDisplay();
    } else if (b >= 0x60 && b <= 0x9F) {
        PendingPrefix = b;
    } else if (b >= 0xA0 && b <= 0xAF) {
        StatusCode(b);
    }
}

void HandsetDisplay::ApplyParameter(std::uint8_t prefix, std::uint8_t b) {
    if (prefix <= 0x69) {
        if (b <= 0x2F) PutTextChar(prefix, b);
    } else if (prefix >= 0x70 && prefix <= 0x7B) {
        if (b <= 2) SetPlainLamp(prefix, b);
    } else if (prefix >= 0x7C && prefix <= 0x7F) {
        if (b <= 2) SetColourLamp(prefix, b);
    }
}

void HandsetDisplay::ResetDisplay() {
    OffColour = 6;
    SuppressShift = false;
    PendingPrefix = 0;
    DisplayControl(0x30);
    DisplayControl(0x31);
    DisplayControl(0x32);
    ColourLamps.fill(OffColour);
    TextLineChanged = NumberLineChanged = PlainLampsChanged = ColourLampsChanged =
        StatusLampsChanged = true;
    StatusLamps[0] = StatusLamps[2] = StatusLamps[3] = OffColour;
}

void HandsetDisplay::ScrollIntoNumberLine(std::uint8_t code) {
    ScrollIn(NumberLine, TelephoneChar(code), kNumberLineLength);
    NumberLineChanged = true;
}

void HandsetDisplay::ScrollIntoTextLine(std::uint8_t code) {
    ScrollIn(TextLine, TelephoneChar(code), kTextLineLength);
    TextLineChanged = true;
}

void HandsetDisplay::DisplayControl(std::uint8_t code) {
    switch (code) {
    case 0x30:
        NumberLine.assign(kNumberLineLength, ' ');
        NumberLineBlink = kSteady;
        NumberLineChanged = true;
        break;
    case 0x31:
        TextLine.assign(kTextLineLength, ' ');
        TextLineBlink = kSteady;
        TextLineChanged = true;
        break;
    case 0x32:
        PlainLamps.fill(OffColour);
        PlainLampsChanged = true;
        break;
    case 0x33:
        NumberLineBlink = kBlinking;
        NumberLineChanged = true;
        break;
    case 0x34:
        TextLineBlink = kBlinking;
        TextLineChanged = true;
        break;
    case 0x38:
        if (!NumberLine.empty()) NumberLine.pop_back();
        NumberLineChanged = true;
        break;
    case 0x39:
        // A lamp switched just before is how the telephone says that this
        // blank must not shift the line.
        if (SuppressShift) {
            SuppressShift = false;
            break;
        }
        NumberLine.insert(NumberLine.begin(), ' ');
        if (NumberLine.size() > kNumberLineLength) NumberLine.resize(kNumberLineLength);
        NumberLineChanged = true;
        break;
    case 0x3A:
        driver_.Machine().Delay(kShortPauseMs);
        break;
    case 0x3B:
        driver_.Machine().Delay(kLongPauseMs);
        break;
    default:
        break;
    }
}

void HandsetDisplay::PutTextChar(std::uint8_t prefix, std::uint8_t code) {
    const std::size_t k = (prefix - 0x60u) % 16u;
    // Position 23 - k, counted from 1; the line is always 23 long here.
    const std::size_t index = kTextLineLength - 1 - k;
    if (index < TextLine.size()) TextLine[index] = static_cast<char>(TelephoneChar(code));
    TextLineChanged = true;
}

void HandsetDisplay::SetPlainLamp(std::uint8_t prefix, std::uint8_t level) {
    SuppressShift = true;
    PlainLampsChanged = true;
    const std::uint16_t colours[] = {OffColour, kLampOn, kLampBlinking};
    PlainLamps[prefix - 0x70u] = colours[level];
}

void HandsetDisplay::SetColourLamp(std::uint8_t prefix, std::uint8_t level) {
    // Levels 1 and 2 per lamp: red, yellow, green, yellow; 0x80 blinks.
    static constexpr std::uint16_t kOnColour[] = {4, 0x0E, 2, 0x0E};
    const std::size_t lamp = prefix - 0x7Cu;
    ColourLampsChanged = true;
    ColourLamps[lamp] = level == 0   ? OffColour
                        : level == 1 ? kOnColour[lamp]
                                     : static_cast<std::uint16_t>(kOnColour[lamp] | 0x80);
}

void HandsetDisplay::StatusCode(std::uint8_t code) {
    switch (code) {
    case 0xA2:
        StatusLamps[0] = kLampOn;
        break;
    case 0xA3:
        StatusLamps[0] = OffColour;
        break;
    case 0xA4:
        StatusLamps[2] = kLampOn;
        break;
    case 0xA8:
        ResetDisplay();
        break;
    case 0xAE:
        StatusLamps[3] = kLampOn;
        break;
    case 0xAF:
        StatusLamps[3] = OffColour;
        break;
    default:
        break;
    }
    StatusLampsChanged = true;
}

}  // namespace etacs::link
