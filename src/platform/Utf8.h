#pragma once
// A code point in UTF-8, for the terminal and for the definition sources.

#include <string>

namespace etacs::platform {

std::string Utf8(char32_t cp);

}  // namespace etacs::platform
