#include "ui/StatusLine.h"

#include <algorithm>
#include <cstdio>

#include "ui/ErrorMessages.h"

namespace etacs::ui {

namespace {

constexpr std::size_t kRowWidth = 80;
constexpr std::size_t kTextWidth = kRowWidth - 2;  // a blank at each end
constexpr char kBar = '\xB3';                      // CP437 │
constexpr std::size_t kDosNameLength = 12;         // 8.3
constexpr std::int64_t kUsPerSecond = 1'000'000;
constexpr std::int64_t kSecondsPerDay = 24 * 3600;

// The end of text in at most max characters, "..." marking what is gone;
// nothing when even that does not fit.
std::string KeepEnd(const std::string& text, std::size_t max) {
    if (text.size() <= max) return text;
    if (max < 4) return {};
    return "..." + text.substr(text.size() - (max - 3));
}

// A byte below the blank would be a control code to whoever reads the row
// as text; on the screen it is a glyph nobody means.
std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') c = '?';
    return text;
}

std::string PortPart(const StatusFacts& f, const std::string& device) {
    std::string s = f.Port == 0 ? "no port" : "COM" + std::to_string(f.Port);
    if (f.Port != 0 && !device.empty()) s += ' ' + device;
    if (f.Speed != 0) s += ' ' + std::to_string(f.Speed) + " baud";
    if (f.TestMode) s += " /T";
    return s;
}

std::string FilePart(const StatusFacts& f, const std::string& file) {
    return (file.empty() ? std::string("no file") : file) + (f.Unsaved ? " *" : "");
}

// Messages whose words, put in one line, would crowd out the rest.
struct Short {
    std::uint16_t number;
    const char* text;
};
constexpr Short kShortTexts[] = {
    {1, "No response"},           {2, "Other telephone"},         {3, "Unexpected answer"},
    {8, "Baud rate not changed"}, {14, "Incorrect file version"}, {22, "No short numbers in file"},
    {30, "Country data errors"},  {99, "No file name"},
};

}  // namespace

std::string StatusText(const StatusFacts& f) {
    const std::string separator = std::string(" ") + kBar + ' ';
    std::string device = Printable(f.Device);
    std::string file = Printable(f.File);
    std::string result = Printable(f.Result);
    auto needed = [&] {
        return PortPart(f, device).size() + separator.size() + FilePart(f, file).size() +
               (result.empty() ? 0 : separator.size() + result.size());
    };
    auto over = [&] { return needed() > kTextWidth ? needed() - kTextWidth : 0; };
    if (const std::size_t excess = over())
        device = KeepEnd(device, device.size() > excess ? device.size() - excess : 0);
    if (const std::size_t excess = over())
        file = KeepEnd(file, std::max(kDosNameLength, file.size() > excess ? file.size() - excess
                                                                           : std::size_t{0}));
    if (const std::size_t excess = over())
        result.resize(result.size() > excess ? result.size() - excess : 0);

    std::string row = ' ' + PortPart(f, device) + separator + FilePart(f, file);
    if (!result.empty()) {
        const std::string tail = separator + result;
        row.resize(kRowWidth - 1 - tail.size(), ' ');
        row += tail;
    }
    row.resize(kRowWidth, ' ');
    return row;
}

std::string TimeOfDay(std::int64_t now_us) {
    const std::int64_t seconds = (now_us / kUsPerSecond) % kSecondsPerDay;
    char text[12];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return text;
}

std::string ShortErrorText(std::uint16_t number) {
    for (const Short& s : kShortTexts)
        if (s.number == number) return s.text;
    const std::vector<std::string> lines = ErrorMessageLines(static_cast<std::int16_t>(number));
    if (lines.empty()) return "Error " + std::to_string(number);
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace etacs::ui
