#include "TomlShield.h"

#include "menu/Utf8.h"

namespace etacs::defs {

namespace {
constexpr char32_t kFirst = 0xA0;
constexpr char32_t kLast = 0xFEFF;
constexpr char32_t kShift = 0x100000;
}  // namespace

ShieldedText ShieldForToml(std::string_view utf8) {
    ShieldedText out;
    out.text.reserve(utf8.size() + utf8.size() / 2);
    int line = 1;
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
