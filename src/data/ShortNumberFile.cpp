#include "data/ShortNumberFile.h"

#include <span>

#include "data/DataFiles.h"
#include "platform/Cp437.h"

namespace etacs::data {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsNumberChar(char c) {
    return c == '#' || c == '*' || IsDigit(c);
}

bool IsNameStart(char c) {
    switch (static_cast<std::uint8_t>(c)) {
    case 0x81:  // ü
    case 0x84:  // ä
    case 0x86:  // å
    case 0x8E:  // Ä
    case 0x8F:  // Å
    case 0x91:  // æ
    case 0x92:  // Æ
    case 0x94:  // ö
    case 0x99:  // Ö
    case 0x9A:  // Ü
    case 0x9B:  // ø in code page 865
    case 0x9D:  // Ø in code page 865
        return true;
    default:
        return IsNumberChar(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
}

bool IsNameChar(char c) {
    return c == ' ' || IsNameStart(c);
}

}  // namespace

void InitShortNumberTable(ShortNumberTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::size_t position = i + 1;
        table[i] = ShortNumberEntry{};
        table[i].Position = {static_cast<char>('0' + position / 100),
                             static_cast<char>('0' + position / 10 % 10),
                             static_cast<char>('0' + position % 10)};
    }
}

std::string ShortNumberLine(const ShortNumberEntry& entry) {
    auto fixed = [](const std::string& text, std::size_t length) {
        std::string out = text.substr(0, length);
        out.resize(length, ' ');
        return out;
    };
    return fixed(entry.Position, kPositionTextLength) + ' ' + fixed(entry.Name, kShortNameLength) +
           ' ' + fixed(entry.Number, kShortNumberLength);
}

ui::ErrorReport WriteShortNumberFile(const WorkingFolder& folder, const std::string& name,
                                     const ShortNumberTable& table) {
    return SaveWhole(folder, name, [&](platform::ReplacingFile& file) {
        for (const ShortNumberEntry& entry : table) {
            const std::string line = ShortNumberLine(entry) + std::string(kLineEnd);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
            if (file.Write(std::span(bytes, line.size())) != platform::io::kOk) return false;
        }
        return true;
    });
}

ParsedShortNumber ParseShortNumberLine(std::string_view line) {
    ParsedShortNumber out;
    std::string_view rest = line;
    while (!rest.empty() && !IsDigit(rest.front())) rest.remove_prefix(1);
    // The position: one digit, and at most two more.
    for (std::size_t i = 0; i < kPositionTextLength && !rest.empty(); ++i) {
        if (i > 0 && !IsDigit(rest.front())) break;
        out.Position.push_back(rest.front());
        rest.remove_prefix(1);
    }
    while (!rest.empty() && !IsNumberChar(rest.back())) rest.remove_suffix(1);
    // The number is the run of number characters at the end; of a longer
    // run its first 32 remain.
    std::size_t run = 0;
    while (run < rest.size() && IsNumberChar(rest[rest.size() - 1 - run])) ++run;
    out.Number = std::string(rest.substr(rest.size() - run, std::min(run, kShortNumberLength)));
    rest.remove_suffix(run);
    while (!rest.empty() && !IsNameStart(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsNameChar(rest.front()) && out.Name.size() < kShortNameLength) {
        const char c = rest.front();
        if (c != ' ' || !out.Name.empty())
            out.Name.push_back(
                static_cast<char>(platform::UpCaseNordic(static_cast<std::uint8_t>(c))));
        rest.remove_prefix(1);
    }
    return out;
}

}  // namespace etacs::data
