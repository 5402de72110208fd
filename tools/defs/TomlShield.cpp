#include "TomlShield.h"

#include "menu/Utf8.h"

namespace etacs::defs {

namespace {
constexpr char32_t kFirst = 0xA0;
constexpr char32_t kLast = 0xFEFF;
constexpr char32_t kShift = 0x100000;
}  // namespace

namespace {

void Shield(std::string_view utf8, int& line, ShieldedText& out) {
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Sources are mostly ASCII, which passes as it is, a run at a time.
        const std::size_t run = at;
        while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80)
            if (utf8[at++] == '\n') ++line;
        out.text.append(utf8.substr(run, at - run));
        if (at == utf8.size()) break;
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        if (cp >= kFirst && cp <= kLast) {
            out.text += Utf8(cp + kShift);
            continue;
        }
        if (cp != kBrokenUtf8 && cp >= kFirst + kShift && cp <= kLast + kShift &&
            out.refused_line == 0) {
            out.refused_line = line;
            out.refused = cp;
        }
        // Anything else, broken sequences too, goes to the parser as it is.
        out.text.append(utf8.substr(start, at - start));
    }
}

// A comment the parser takes whatever it says: printable ASCII, tabs and
// the characters the shield moves. (Anything else goes to the parser, which
// has its say on it.)
bool PlainComment(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            if (c != '\t' && (c < 0x20 || c == 0x7F)) return false;
            ++at;
            continue;
        }
        const char32_t cp = NextCodePoint(text, at);
        if (cp == kBrokenUtf8 || cp < kFirst || cp > kLast) return false;
    }
    return true;
}

bool WholeUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
        } else if (NextCodePoint(text, at) == kBrokenUtf8) {
            return false;
        }
    }
    return true;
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
    std::size_t at = 0;
    while (at < utf8.size()) {
        const std::size_t run = at;
        while (at < utf8.size() && static_cast<unsigned char>(utf8[at]) < 0x80) ++at;
        out.append(utf8.substr(run, at - run));
        if (at == utf8.size()) break;
        const std::size_t start = at;
        const char32_t cp = NextCodePoint(utf8, at);
        if (cp != kBrokenUtf8 && cp >= kFirst + kShift && cp <= kLast + kShift) {
            out += Utf8(cp - kShift);
        } else {
            out.append(utf8.substr(start, at - start));
        }
    }
    return out;
}

}  // namespace etacs::defs
