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

std::vector<std::string> CauseLines(std::string text, std::size_t width) {
    std::vector<std::string> lines;
    if (width == 0) return lines;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < ' ') c = '?';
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

}  // namespace etacs::ui
