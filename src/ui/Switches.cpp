#include "ui/Switches.h"

#include <string>

namespace etacs::ui {

std::uint8_t UpCaseNordic(std::uint8_t ch) {
    switch (ch) {
    case 0x81: return 0x9A;  // ü → Ü
    case 0x86: return 0x8F;  // å → Å
    case 0x84:               // ä
    case 0x91:               // æ
    case 0x92: return 0x8E;  // Æ → Ä
    case 0x94:               // ö
    case 0x9B:               // ø (code page 865)
    case 0x9D: return 0x99;  // Ø (code page 865) → Ö
    default: break;
    }
    if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
    return ch;
}

namespace {
std::string UpCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(UpCaseNordic(static_cast<std::uint8_t>(c)));
    return out;
}
}  // namespace

bool SwitchPresent(const platform::CommandLine& args, std::string_view text) {
    if (args.Count() == 0 || text.empty()) return false;
    const std::string wanted = UpCased(text);
    for (int i = 1; i <= args.Count(); ++i) {
        if (UpCased(args.Param(i)).find(wanted) != std::string::npos) return true;
    }
    return false;
}

}  // namespace etacs::ui
