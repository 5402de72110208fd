#include "ui/ErrorMessages.h"

#include <algorithm>
#include <array>

namespace etacs::ui {

namespace {
struct Message {
    std::int16_t number;
    std::array<const char*, 3> lines;
};

constexpr Message kMessages[] = {
    {1, {"No response from the", "mobile telephone.", nullptr}},
    {2, {"This program does not work", "with the connected mobile", "telephone."}},
    {3, {"The mobile telephone did", "not respond as expected.", nullptr}},
    {4, {"Receive error.", nullptr, nullptr}},
    {5, {"Transmit error.", nullptr, nullptr}},
    {6, {"Error in write data.", nullptr, nullptr}},
    {8, {"Error when changing the", "baud rate.", nullptr}},
    {13, {"Config file not available.", nullptr, nullptr}},
    {14, {"Incorrect version of", "configuration file.", nullptr}},
    {15, {"Unable to open SAVE file.", nullptr, nullptr}},
    {16, {"Write to SAVE file failed.", nullptr, nullptr}},
    {17, {"Closing of SAVE file failed.", nullptr, nullptr}},
    {18, {"Unable to open LOAD file.", nullptr, nullptr}},
    {19, {"Read from LOAD file failed.", nullptr, nullptr}},
    {20, {"Closing of LOAD file failed.", nullptr, nullptr}},
    {21, {"Error in LOAD file.", nullptr, nullptr}},
    {22, {"No shortnumbers found in", "the file.", nullptr}},
    {23, {"Alternative texts file", "not available.", nullptr}},
    {24, {"Incorrect version of", "Alternative texts file.", nullptr}},
    {25, {"Unable to open Comport.", nullptr, nullptr}},
    {30, {"Errors detected in the", "telephone's country", "data areas."}},
    {31, {"Checksum error in file.", nullptr, nullptr}},
};
}  // namespace

std::vector<std::string> ErrorMessageLines(std::int16_t number) {
    for (const Message& m : kMessages) {
        if (m.number != number) continue;
        std::vector<std::string> lines;
        for (const char* line : m.lines)
            if (line) lines.emplace_back(line);
        return lines;
    }
    return {};
}

namespace {

std::string Printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
    return text;
}

std::vector<std::string> PartsOf(const ErrorReport& report) {
    std::vector<std::string> parts;
    if (!report.Cause.empty()) parts.push_back(report.Cause);
    for (const std::string& part : report.More)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

std::vector<std::string> CauseLines(std::string text, std::size_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    text = Printable(std::move(text));
    while (!text.empty()) {
        std::size_t cut = text.size() <= width ? text.size() : text.rfind(' ', width);
        // A word no row can hold (a path) goes on in the row it starts in,
        // so that the rows show as much of it as they can.
        if (cut != std::string::npos && cut < text.size()) {
            const std::size_t end = std::min(text.find(' ', cut + 1), text.size());
            if (end - cut - 1 > width) cut = width;
        }
        if (cut == std::string::npos || cut == 0) cut = std::min(width, text.size());
        lines.push_back(text.substr(0, cut));
        text.erase(0, cut);
        while (!text.empty() && text.front() == ' ') text.erase(0, 1);
    }
    return lines;
}

std::vector<std::string> CauseRows(const ErrorReport& report, std::size_t width, std::size_t rows) {
    std::vector<std::vector<std::string>> parts;
    for (const std::string& part : PartsOf(report)) parts.push_back(CauseLines(part, width));
    // Rows for each part: one each while rows last, then the rest in order.
    std::vector<std::size_t> given(parts.size(), 0);
    std::size_t left = rows;
    for (std::size_t i = 0; i < parts.size() && left > 0; ++i) {
        if (parts[i].empty()) continue;
        given[i] = 1;
        --left;
    }
    for (std::size_t i = 0; i < parts.size() && left > 0; ++i) {
        const std::size_t more = std::min(parts[i].size() - given[i], left);
        given[i] += more;
        left -= more;
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < parts.size(); ++i)
        lines.insert(lines.end(), parts[i].begin(),
                     parts[i].begin() + static_cast<std::ptrdiff_t>(given[i]));
    return lines;
}

std::string ErrorLine(const ErrorReport& report) {
    std::string line;
    for (const std::string& message : ErrorMessageLines(static_cast<std::int16_t>(report.Number)))
        line += (line.empty() ? "" : " ") + message;
    std::string cause;
    for (const std::string& part : PartsOf(report))
        cause += (cause.empty() ? "" : "; ") + Printable(part);
    if (cause.empty()) return line;
    return line.empty() ? cause : line + " (" + cause + ")";
}

}  // namespace etacs::ui
