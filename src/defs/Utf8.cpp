#include "defs/Utf8.h"

#include <cstdint>

namespace etacs::defs {

char32_t NextCodePoint(std::string_view utf8, std::size_t& at) {
    const std::size_t start = at;
    const auto lead = static_cast<std::uint8_t>(utf8[at++]);
    if (lead < 0x80) return lead;
    int follow = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        follow = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        follow = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        follow = 3;
        cp = lead & 0x07;
    } else {
        return kBrokenUtf8;
    }
    for (; follow > 0; --follow) {
        if (at >= utf8.size()) return kBrokenUtf8;
        const auto b = static_cast<std::uint8_t>(utf8[at]);
        if ((b & 0xC0) != 0x80) return kBrokenUtf8;
        cp = (cp << 6) | (b & 0x3F);
        ++at;
    }
    // Only the shortest form of a Unicode scalar value counts: another form
    // would smuggle a character past every check that looks at bytes.
    if (Utf8(cp) != utf8.substr(start, at - start)) return kBrokenUtf8;
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return kBrokenUtf8;
    return cp;
}

}  // namespace etacs::defs
