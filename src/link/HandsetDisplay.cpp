#include "link/HandsetDisplay.h"

#include "link/TelephoneCharset.h"

namespace etacs::link {

namespace {
// The display stream, a byte a change: characters scrolled into a line,
// controls, prefixes that take one parameter byte, and status codes.
namespace code {
constexpr std::uint8_t kLastNumberChar = 0x0F;
constexpr std::uint8_t kLastTextChar = 0x2F;  // and kFirstTextChar2..kLastTextChar2
constexpr std::uint8_t kFirstTextChar2 = 0x50;
constexpr std::uint8_t kLastTextChar2 = 0x5F;
constexpr std::uint8_t kLastControl = 0x3F;
constexpr std::uint8_t kClearNumber = 0x30;
constexpr std::uint8_t kClearText = 0x31;
constexpr std::uint8_t kLampsOff = 0x32;
constexpr std::uint8_t kBlinkNumber = 0x33;
constexpr std::uint8_t kBlinkText = 0x34;
constexpr std::uint8_t kDeleteLast = 0x38;   // the number line's last character
constexpr std::uint8_t kInsertBlank = 0x39;  // at the number line's left end
constexpr std::uint8_t kShortPause = 0x3A;
constexpr std::uint8_t kLongPause = 0x3B;
constexpr std::uint8_t kLastReset = 0x4F;  // 0x40..0x4F: only kReset means anything
constexpr std::uint8_t kReset = 0x44;
constexpr std::uint8_t kFirstPrefix = 0x60;
constexpr std::uint8_t kLastTextPrefix = 0x69;  // a character at a place of the text line
constexpr std::uint8_t kFirstPlainLamp = 0x70;
constexpr std::uint8_t kLastPlainLamp = 0x7B;
constexpr std::uint8_t kFirstColourLamp = 0x7C;
constexpr std::uint8_t kLastColourLamp = 0x7F;
constexpr std::uint8_t kLastPrefix = 0x9F;
constexpr std::uint8_t kFirstStatus = 0xA0;
constexpr std::uint8_t kLastStatus = 0xAF;
constexpr std::uint8_t kSpeechOn = 0xA2;
constexpr std::uint8_t kSpeechOff = 0xA3;
constexpr std::uint8_t kStatusLamp2On = 0xA4;
constexpr std::uint8_t kStatusReset = 0xA8;
constexpr std::uint8_t kLockedOn = 0xAE;
constexpr std::uint8_t kLockedOff = 0xAF;
constexpr std::uint8_t kHighestLevel = 2;  // of a lamp: off, on, blinking
}  // namespace code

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
    if (b <= code::kLastNumberChar) {
        ScrollIntoNumberLine(b);
    } else if (b <= code::kLastTextChar ||
               (b >= code::kFirstTextChar2 && b <= code::kLastTextChar2)) {
        ScrollIntoTextLine(b);
    } else if (b <= code::kLastControl) {
        DisplayControl(b);
    } else if (b <= code::kLastReset) {
        if (b == code::kReset) ResetDisplay();
    } else if (b >= code::kFirstPrefix && b <= code::kLastPrefix) {
        PendingPrefix = b;
    } else if (b >= code::kFirstStatus && b <= code::kLastStatus) {
        StatusCode(b);
    }
}

void HandsetDisplay::ApplyParameter(std::uint8_t prefix, std::uint8_t b) {
    if (prefix <= code::kLastTextPrefix) {
        if (b <= code::kLastTextChar) PutTextChar(prefix, b);
    } else if (prefix >= code::kFirstPlainLamp && prefix <= code::kLastPlainLamp) {
        if (b <= code::kHighestLevel) SetPlainLamp(prefix, b);
    } else if (prefix >= code::kFirstColourLamp && prefix <= code::kLastColourLamp) {
        if (b <= code::kHighestLevel) SetColourLamp(prefix, b);
    }
}

void HandsetDisplay::ResetDisplay() {
    OffColour = 6;
    SuppressShift = false;
    PendingPrefix = 0;
    DisplayControl(code::kClearNumber);
    DisplayControl(code::kClearText);
    DisplayControl(code::kLampsOff);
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

void HandsetDisplay::DisplayControl(std::uint8_t control) {
    switch (control) {
    case code::kClearNumber:
        NumberLine.assign(kNumberLineLength, ' ');
        NumberLineBlink = kSteady;
        NumberLineChanged = true;
        break;
    case code::kClearText:
        TextLine.assign(kTextLineLength, ' ');
        TextLineBlink = kSteady;
        TextLineChanged = true;
        break;
    case code::kLampsOff:
        PlainLamps.fill(OffColour);
        PlainLampsChanged = true;
        break;
    case code::kBlinkNumber:
        NumberLineBlink = kBlinking;
        NumberLineChanged = true;
        break;
    case code::kBlinkText:
        TextLineBlink = kBlinking;
        TextLineChanged = true;
        break;
    case code::kDeleteLast:
        if (!NumberLine.empty()) NumberLine.pop_back();
        NumberLineChanged = true;
        break;
    case code::kInsertBlank:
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
    case code::kShortPause:
        driver_.Machine().Delay(kShortPauseMs);
        break;
    case code::kLongPause:
        driver_.Machine().Delay(kLongPauseMs);
        break;
    default:
        break;
    }
}

void HandsetDisplay::PutTextChar(std::uint8_t prefix, std::uint8_t character) {
    const std::size_t k = (prefix - code::kFirstPrefix) % 16u;
    // Position 23 - k, counted from 1; the line is always 23 long here.
    const std::size_t index = kTextLineLength - 1 - k;
    if (index < TextLine.size()) TextLine[index] = static_cast<char>(TelephoneChar(character));
    TextLineChanged = true;
}

void HandsetDisplay::SetPlainLamp(std::uint8_t prefix, std::uint8_t level) {
    SuppressShift = true;
    PlainLampsChanged = true;
    const std::uint16_t colours[] = {OffColour, kLampOn, kLampBlinking};
    PlainLamps[prefix - code::kFirstPlainLamp] = colours[level];
}

void HandsetDisplay::SetColourLamp(std::uint8_t prefix, std::uint8_t level) {
    // Levels 1 and 2 per lamp: red, yellow, green, yellow; 0x80 blinks.
    static constexpr std::uint16_t kOnColour[] = {4, 0x0E, 2, 0x0E};
    const std::size_t lamp = prefix - code::kFirstColourLamp;
    ColourLampsChanged = true;
    ColourLamps[lamp] = level == 0   ? OffColour
                        : level == 1 ? kOnColour[lamp]
                                     : static_cast<std::uint16_t>(kOnColour[lamp] | 0x80);
}

void HandsetDisplay::StatusCode(std::uint8_t status) {
    switch (status) {
    case code::kSpeechOn:
        StatusLamps[0] = kLampOn;
        break;
    case code::kSpeechOff:
        StatusLamps[0] = OffColour;
        break;
    case code::kStatusLamp2On:
        StatusLamps[2] = kLampOn;
        break;
    case code::kStatusReset:
        ResetDisplay();
        break;
    case code::kLockedOn:
        StatusLamps[3] = kLampOn;
        break;
    case code::kLockedOff:
        StatusLamps[3] = OffColour;
        break;
    default:
        break;
    }
    StatusLampsChanged = true;
}

}  // namespace etacs::link
