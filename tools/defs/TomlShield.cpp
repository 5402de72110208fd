#include "TomlShield.h"

#include "defs/Utf8.h"

namespace etacs::defs {

namespace {

constexpr char32_t kFirst = 0xA0;
constexpr char32_t kLast = 0xFEFF;
constexpr char32_t kShift = 0x100000;

bool Shifted(char32_t cp) {
    return cp != kBrokenUtf8 && cp >= kFirst + kShift && cp <= kLast + kShift;
}

// Appends utf8 to out, each character other than ASCII as move makes it of
// the code point (kBrokenUtf8 for a broken sequence) and its bytes; line,
// unless null, counts the line feeds on the way.
template <typename Move>
void MoveCharacters(std::string_view utf8, int* line, std::string& out, Move move) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Sources are mostly ASCII, which passes as it is, a run at a time.
        const std::size_t run = at;
        while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80)
            if (utf8[at++] == '\n' && line) ++*line;
        out.append(utf8.substr(run, at - run));
        if (at == utf8.size()) break;
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        out += move(cp, utf8.substr(start, at - start));
    }
}

void Shield(std::string_view utf8, int& line, ShieldedText& out) {
    MoveCharacters(utf8, &line, out.text, [&](char32_t cp, std::string_view bytes) {
        if (cp >= kFirst && cp <= kLast) return Utf8(cp + kShift);
        if (Shifted(cp) && out.refused_line == 0) {
            out.refused_line = line;
            out.refused = cp;
        }
        // Anything else, broken sequences too, goes to the parser as it is.
        return std::string(bytes);
    });
}

// True when every character of text passes fits, a broken sequence as
// kBrokenUtf8.
template <typename Fits>
bool EveryCharacter(std::string_view text, Fits fits) {
    for (std::size_t at = 0; at < text.size();)
        if (!fits(NextCodePoint(text, at))) return false;
    return true;
}

// A comment the parser takes whatever it says: printable ASCII, tabs and
// the characters the shield moves. (Anything else goes to the parser, which
// has its say on it.)
bool PlainComment(std::string_view text) {
    return EveryCharacter(text, [](char32_t cp) {
        return cp < 0x80 ? cp == '\t' || (cp >= 0x20 && cp != 0x7F) : cp >= kFirst && cp <= kLast;
    });
}

bool WholeUtf8(std::string_view text) {
    return EveryCharacter(text, [](char32_t cp) { return cp != kBrokenUtf8; });
}

}  // namespace

ShieldedText ShieldForToml(std::string_view utf8) {
    ShieldedText out;
    out.text.reserve(utf8.size() + utf8.size() / 2);
    int line = 1;
    // A decompiled file's source is mostly the comments that list the rules
    // it breaks; the parser reads a comment a character at a time. Without
    // a multi-line string, a line whose first character other than blanks
    // is # is a comment, and one that is plain is passed as # alone.
    // The parser reads ahead in blocks and reports a broken UTF-8 sequence
    // as soon as its block is read, so with one anywhere which error comes
    // first depends on where the bytes stand: then nothing is shortened.
    if (utf8.find("\"\"\"") != std::string_view::npos ||
        utf8.find("\'\'\'") != std::string_view::npos || !WholeUtf8(utf8)) {
        Shield(utf8, line, out);
        return out;
    }
    while (!utf8.empty()) {
        const std::size_t end = utf8.find('\n');
        const std::string_view text = utf8.substr(0, end);
        const std::size_t first = text.find_first_not_of(" \t");
        if (first != std::string_view::npos && text[first] == '#' &&
            PlainComment(text.substr(first + 1))) {
            out.text.append(text.substr(0, first + 1));
        } else {
            Shield(text, line, out);
        }
        if (end == std::string_view::npos) break;
        out.text += '\n';
        ++line;
        utf8.remove_prefix(end + 1);
    }
    return out;
}

std::string UnshieldFromToml(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    MoveCharacters(utf8, nullptr, out, [](char32_t cp, std::string_view bytes) {
        return Shifted(cp) ? Utf8(cp - kShift) : std::string(bytes);
    });
    return out;
}

}  // namespace etacs::defs
