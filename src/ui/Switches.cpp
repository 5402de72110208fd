#include "ui/Switches.h"

#include <string>

#include "platform/Cp437.h"

namespace etacs::ui {

namespace {
std::string UpCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(platform::UpCaseNordic(static_cast<std::uint8_t>(c)));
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
