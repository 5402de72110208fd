// The telephone's electronic serial number, asked for byte by byte at the
// link's resting speed and shown in decimal and hexadecimal.

#include <array>
#include <string>
#include <vector>

#include "app/ServiceApp.h"
#include "ui/ErrorMessages.h"

namespace etacs::app {

namespace {

constexpr std::uint16_t kEsnTicks = 9;

// The exchange's bytes.
constexpr std::uint8_t kEsnCommand = 0x4D;
constexpr std::uint8_t kArm = 0x2F;
constexpr std::uint8_t kFirstDigit = 0xD0;
constexpr std::uint8_t kNextDigit = 0xE5;
constexpr std::uint8_t kByteCommand = 0x06;
constexpr std::uint8_t kDone = 0x00;
constexpr int kFurtherDigits = 10;
constexpr int kEsnBytes = 4;

}  // namespace

char EsnHexDigit(std::uint8_t v) {
    if (v <= 9) return static_cast<char>('0' + v);
    if (v <= 15) return static_cast<char>('A' + v - 10);
    return '?';
}

// The decimal form is the same number as the bytes: the first as three
// digits, the other three as one of eight. Answers that are shifted by a
// stray byte on the line, or that no telephone gives (a digit above 9),
// describe no ESN at all.
bool EsnFormsAgree(const std::vector<std::uint8_t>& digits,
                   const std::array<std::uint8_t, 4>& bytes) {
    if (digits.size() != 11) return false;
    for (const std::uint8_t d : digits)
        if (d > 9) return false;
    const std::uint32_t rest = static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    std::uint32_t first = 0;
    std::uint32_t serial = 0;
    for (std::size_t i = 0; i < 3; ++i) first = first * 10 + digits[i];
    for (std::size_t i = 3; i < 11; ++i) serial = serial * 10 + digits[i];
    return first == bytes[0] && serial == rest;
}

// Stops at the first answer that does not come, or that is no digit where
// a digit is due; the closing bytes and the end of test mode are sent in
// every case. A shifted or garbled answer is a receive error, never an ESN.
std::uint16_t ServiceApp::EsnExchange(std::string& decimal, std::string& hex, std::string& cause) {
    std::uint16_t error = 0;
    auto failed = [&](const std::string& why) {
        error = link::transfer::kReceiveError;
        cause = "ESN: " + why;
    };
    const std::string within = " did not come within " + Seconds(kEsnTicks);
    auto take = [&](std::uint8_t& b, const std::string& what) {
        if (ReceiveTimed(kEsnTicks, b)) return true;
        failed(what + within);
        return false;
    };
    std::vector<std::uint8_t> digits;
    auto take_digit = [&] {
        const std::string what = "digit " + std::to_string(digits.size() + 1);
        std::uint8_t b = 0;
        if (!take(b, what)) return;
        if (b > 9) failed(what + " is " + std::to_string(b) + ", not a digit");
        digits.push_back(b);
    };
    std::array<std::uint8_t, kEsnBytes> bytes{};
    SendByte(kClearKey);
    SendByte(kEsnCommand);
    if (!WaitForByte(kEsnTicks, kEsnCommand)) failed("the echo of the ESN command" + within);
    if (error == 0) {
        SendByte(kArm);
        SendByte(kFirstDigit);
        take_digit();
    }
    for (int i = 0; i < kFurtherDigits && error == 0; ++i) {
        SendByte(kNextDigit);
        take_digit();
    }
    for (int i = 1; i <= kEsnBytes && error == 0; ++i) {
        SendByte(kByteCommand);
        SendByte(static_cast<std::uint8_t>(i + 1));
        take(bytes[static_cast<std::size_t>(i - 1)], "byte " + std::to_string(i));
    }
    SendByte(kDone);
    SendByte(kDone);
    EndTestMode();
    if (error == 0 && !EsnFormsAgree(digits, bytes))
        failed("its digits and its bytes name different numbers");
    if (const std::string gone = DeviceGone(CurrentPort()); error != 0 && !gone.empty())
        cause = "ESN: " + gone;
    if (error != 0) return error;
    for (const std::uint8_t d : digits) decimal += static_cast<char>('0' + d);
    for (const std::uint8_t b : bytes) {
        hex += EsnHexDigit(static_cast<std::uint8_t>(b / 16));
        hex += EsnHexDigit(static_cast<std::uint8_t>(b % 16));
    }
    return 0;
}

void ServiceApp::ShowEsn() {
    dialogs_.OpenReadingBox();
    if (StartTestMode()) {
        NameArea("ESN");
        if (Batch && Batch->Progress) Batch->Progress("ESN", 0, 0);
        std::string decimal;
        std::string hex;
        std::string cause;
        if (EsnExchange(decimal, hex, cause) != 0) {
            ShowError({link::transfer::kReceiveError, cause});
        } else {
            // Each line end scrolls the four rows, which end with the ESN
            // and the key prompt.
            platform::Console& screen = pc_.Screen();
            const std::string shown = decimal.substr(0, 2) + "/" + decimal.substr(2, 2) + "/" +
                                      decimal.substr(4, 2) + "/" + decimal.substr(6);
            if (Batch) {
                Batch->EsnDecimal = shown;
                Batch->EsnHex = hex;
            }
            screen.Write("\r\nThe ESN in the telephone is\r\n");
            screen.Write("Dec. : " + shown + "\r\n");
            screen.Write("Hex. : " + hex + "\r\n");
            screen.Write("Press Any Key ... ");
            NoteOutcome("ESN shown");
            const ui::PointerShown pointer(Input);
            WaitForAnyKey();
        }
    }
    dialogs_.CloseReadingBox();
}

}  // namespace etacs::app
