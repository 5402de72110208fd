#pragma once
// UTF-8 one code point at a time.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Utf8.h"

namespace etacs::defs {

inline constexpr char32_t kBrokenUtf8 = 0xFFFFFFFF;

// The code point that starts at utf8[at], moving at past it; kBrokenUtf8
// (and at past the bytes looked at) for a broken or overlong sequence, a
// surrogate or a value past U+10FFFF.
// Pre: at < utf8.size().
char32_t NextCodePoint(std::string_view utf8, std::size_t& at);

using platform::Utf8;

}  // namespace etacs::defs
