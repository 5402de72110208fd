#pragma once
// toml++ 3.3 looks characters up in its table of Unicode white space
// wherever white space may stand (outside strings and comments, and after
// a line-ending backslash in a multi-line string). For most characters
// from U+00A1 to U+FEFE that lookup reaches a branch the library marks
// unreachable: undefined behaviour, so a stray "é" in the wrong place
// could crash the tool. Text handed to the parser therefore has every
// character of U+00A0-U+FEFF moved to the private-use plane 16
// (U+100000 + c), which the lookup turns away at once, and what the
// parser hands back is moved home again. Lines and columns stay the same.

#include <string>
#include <string_view>

namespace etacs::defs {

struct ShieldedText {
    std::string text;
    // A character of the plane the shield uses was in the text already; it
    // could not be told apart, so the text is refused (line 0: fine).
    int refused_line = 0;
    char32_t refused = 0;
};

ShieldedText ShieldForToml(std::string_view utf8);

// Pre: utf8 came out of the parser of a shielded text.
std::string UnshieldFromToml(std::string_view utf8);

}  // namespace etacs::defs
