#include "data/TextLineReader.h"

#include <optional>

#include "platform/Cp437.h"

namespace etacs::data {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr char kUnknown = '?';

// The code point at bytes[at], at moved past it; nothing when the bytes
// there are not UTF-8 (broken, overlong, a surrogate, past U+10FFFF), and
// truncated set when the sequence only runs past the end.
std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at, bool& truncated) {
    truncated = false;
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t follow = 0;
    char32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        cp = lead & 0x07;
    } else {
        return std::nullopt;
    }
    for (std::size_t i = 1; i <= follow; ++i) {
        if (at + i >= bytes.size()) {
            truncated = true;
            return std::nullopt;
        }
        const auto b = static_cast<std::uint8_t>(bytes[at + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[follow] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    at += follow + 1;
    return cp;
}

// The Nordic letters the short-number files carry from code page 865 come
// in as those bytes.
std::uint8_t Cp437Of(char32_t cp) {
    return platform::TextToCp437(cp).value_or(kUnknown);
}

// The line as UTF-8, or nothing when it is not valid UTF-8.
std::optional<std::string> FromUtf8(std::string_view bytes, bool cut) {
    std::string out;
    std::size_t at = 0;
    while (at < bytes.size() && out.size() < kMaxLineChars) {
        bool truncated = false;
        const auto cp = NextUtf8(bytes, at, truncated);
        if (!cp) {
            // A character cut by the end of what was kept is still text.
            if (truncated && cut) break;
            return std::nullopt;
        }
        out.push_back(static_cast<char>(Cp437Of(*cp)));
    }
    return out;
}

}  // namespace

std::string DecodeTextLine(std::string_view bytes, bool cut) {
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
    if (!ascii) {
        if (auto text = FromUtf8(bytes, cut)) return *text;
    }
    return std::string(bytes.substr(0, kMaxLineChars));
}

int TextLineReader::Open(const std::string& host_path) {
    pos_ = end_ = 0;
    ended_ = false;
    return file_.Open(host_path, platform::Links::Refuse);
}

bool TextLineReader::Fill(int& result) {
    result = platform::io::kOk;
    if (pos_ < end_) return true;
    if (ended_) return false;
    std::size_t got = 0;
    result = file_.Read(buffer_, got);
    pos_ = 0;
    end_ = result == platform::io::kOk ? got : 0;
    if (end_ == 0) ended_ = true;
    return end_ > 0;
}

bool TextLineReader::AtEnd(int& result) {
    if (!Fill(result)) return true;
    return buffer_[pos_] == kEndOfFile;
}

int TextLineReader::ReadLine(std::string& line) {
    line.clear();
    std::string bytes;
    bool cut = false;
    int result = platform::io::kOk;
    while (Fill(result)) {
        const std::uint8_t b = buffer_[pos_];
        if (b == kEndOfFile) break;  // stays, so that AtEnd sees it
        ++pos_;
        if (b == kLf) break;
        if (b == kCr) {
            if (Fill(result) && buffer_[pos_] == kLf) ++pos_;
            break;
        }
        if (bytes.size() < kMaxLineBytes)
            bytes.push_back(static_cast<char>(b));
        else
            cut = true;
    }
    if (result != platform::io::kOk) return result;
    line = DecodeTextLine(bytes, cut);
    return platform::io::kOk;
}

}  // namespace etacs::data
