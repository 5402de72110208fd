#pragma once
// Screen text as the screen shows it: each CP437 byte as its glyph in
// UTF-8, so a test states a picture as readable text ("┌──┐") and a
// message shows what a person would have seen.

#include <string>
#include <string_view>

#include "platform/Console.h"
#include "platform/Cp437.h"
#include "platform/Utf8.h"

namespace etacs::support {

inline std::string Readable(std::string_view cp437) {
    std::string text;
    for (char c : cp437)
        text += platform::Utf8(platform::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    return text;
}

// width cells of row from column on (both from 0).
inline std::string ShownCells(const platform::Console& console, int column, int row, int width) {
    std::string cp437;
    for (int c = column; c < column + width; ++c)
        cp437.push_back(static_cast<char>(console.GetCell(c, row).ch));
    return Readable(cp437);
}

// The whole screen, a line a row.
inline std::string ShownScreen(const platform::Console& console) {
    std::string text;
    for (int row = 0; row < platform::kRows; ++row)
        text += ShownCells(console, 0, row, platform::kColumns) + "\n";
    return text;
}

}  // namespace etacs::support
