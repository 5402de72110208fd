// The telephone's electronic serial number, asked for byte by byte at the
// link's resting speed and shown in decimal and hexadecimal.

#include <string>

#include "app/ServiceApp.h"
#include "ui/ErrorMessages.h"

namespace etacs::app {

namespace {

constexpr std::uint16_t kEsnTicks = 9;
constexpr std::uint8_t kUnknownDigit = 0xA8;  // an inverted question mark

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

char EsnDecimalChar(std::uint8_t value) {
    return value <= 9 ? static_cast<char>('0' + value) : static_cast<char>(kUnknownDigit);
}

char EsnHexDigit(std::uint8_t v) {
    if (v <= 9) return static_cast<char>('0' + v);
    if (v <= 15) return static_cast<char>('A' + v - 10);
    return '?';
}

// Stops at the first answer that does not come; the closing bytes and the
// end of test mode are sent in every case.
std::uint16_t ServiceApp::EsnExchange(std::string& decimal, std::string& hex) {
    std::uint16_t error = 0;
    auto take = [&](std::uint8_t& b) {
        if (ReceiveTimed(kEsnTicks, b)) return true;
        error = ui::error::kReceiveError;
        return false;
    };
    std::uint8_t b = 0;
    SendByte(kClearKey);
    SendByte(kEsnCommand);
    if (!WaitForByte(kEsnTicks, kEsnCommand)) error = ui::error::kReceiveError;
    if (error == 0) {
        SendByte(kArm);
        SendByte(kFirstDigit);
        if (take(b)) decimal += EsnDecimalChar(b);
    }
    for (int i = 0; i < kFurtherDigits && error == 0; ++i) {
        SendByte(kNextDigit);
        if (take(b)) decimal += EsnDecimalChar(b);
    }
    for (int i = 1; i <= kEsnBytes && error == 0; ++i) {
        SendByte(kByteCommand);
        SendByte(static_cast<std::uint8_t>(i + 1));
        if (take(b)) {
            hex += EsnHexDigit(static_cast<std::uint8_t>(b / 16));
            hex += EsnHexDigit(static_cast<std::uint8_t>(b % 16));
        }
    }
    SendByte(kDone);
    SendByte(kDone);
    EndTestMode();
    return error;
}

void ServiceApp::ShowEsn() {
    dialogs_.OpenReadingBox();
    if (!EnterTestMode()) {
        ShowError(ui::error::kNoResponse);
    } else if (QueryPhoneType() != link::kSupportedPhoneType) {
        EndTestModeByKeys();
        ShowError(ui::error::kOtherTelephone);
    } else {
        NameArea("ESN");
        std::string decimal;
        std::string hex;
        if (EsnExchange(decimal, hex) != 0) {
            ShowError(ui::error::kReceiveError);
        } else {
            // Each line end scrolls the four rows, which end with the ESN
            // and the key prompt.
            platform::Console& screen = pc_.Screen();
            screen.Write("\r\nThe ESN in the telephone is\r\n");
            screen.Write("Dec. : " + decimal.substr(0, 2) + "/" + decimal.substr(2, 2) + "/" +
                         decimal.substr(4, 2) + "/" + decimal.substr(6) + "\r\n");
            screen.Write("Hex. : " + hex + "\r\n");
            screen.Write("Press Any Key ... ");
            const ui::PointerShown pointer(Input);
            WaitForAnyKey();
        }
    }
    dialogs_.CloseReadingBox();
}

}  // namespace etacs::app
