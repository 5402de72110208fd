#include "ui/ErrorMessages.h"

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

}  // namespace etacs::ui
