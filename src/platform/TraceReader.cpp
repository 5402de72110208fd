#include "platform/TraceReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/TraceFormat.h"

namespace etacs::platform {

namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "553.778": milliseconds with up to three decimals that count (more are
// dropped), as microseconds.
std::optional<std::int64_t> Milliseconds(std::string_view text) {
    constexpr std::size_t kMaxWholeDigits = 12;
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    if (whole.empty() || whole.size() > kMaxWholeDigits) return std::nullopt;
    if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
    std::int64_t us = 0;
    for (char c : whole) {
        if (!IsDigit(c)) return std::nullopt;
        us = us * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (!IsDigit(c)) return std::nullopt;
        us = us * 10 + (c - '0');
    }
    for (std::size_t i = 3; i < fraction.size(); ++i) {
        if (!IsDigit(fraction[i])) return std::nullopt;
    }
    return us;
}

std::optional<std::uint8_t> HexByte(std::string_view text) {
    if (text.size() != 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        int digit = -1;
        if (IsDigit(c)) digit = c - '0';
        if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0) return std::nullopt;
        value = value * 16 + digit;
    }
    return static_cast<std::uint8_t>(value);
}

// "7E1": data bits, parity, stop bits.
bool Framing(std::string_view text, LineSettings& s) {
    static constexpr std::string_view kParity = "NOEMS";
    if (text.size() != 3 || text[0] < '5' || text[0] > '8' || (text[2] != '1' && text[2] != '2'))
        return false;
    const std::size_t parity = kParity.find(text[1]);
    if (parity == std::string_view::npos) return false;
    s.data_bits = static_cast<std::uint8_t>(text[0] - '0');
    s.parity = static_cast<Parity>(parity);
    s.stop_bits = static_cast<std::uint8_t>(text[2] - '0');
    return true;
}

std::optional<std::uint32_t> Whole(std::string_view text, std::uint32_t max) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool Speed(const std::vector<std::string_view>& v, LineSettings& s) {
    constexpr std::uint32_t kMaxBaud = 4'000'000;
    const std::optional<std::uint32_t> baud = v.empty() ? std::nullopt : Whole(v[0], kMaxBaud);
    if (!baud || v.size() > 2) return false;
    s.baud = *baud;
    return v.size() == 1 || Framing(v[1], s);
}

bool PhoneFlags(const std::vector<std::string_view>& v, LineChar& c) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] == "framing") {
            c.framing_error = true;
        } else if (v[i] == "parity") {
            c.parity_error = true;
        } else if (v[i] == "break") {
            c.is_break = true;
        } else {
            return false;
        }
    }
    return true;
}

// "dtr=1 rts=0": each of names once, in any order, 0 or 1.
bool Bits(const std::vector<std::string_view>& v, std::initializer_list<std::string_view> names) {
    if (v.size() != names.size()) return false;
    unsigned seen = 0;
    for (std::string_view word : v) {
        unsigned bit = 1;
        bool known = false;
        for (std::string_view name : names) {
            if (word.size() == name.size() + 2 && word.substr(0, name.size()) == name &&
                word[name.size()] == '=' && (word.back() == '0' || word.back() == '1')) {
                if (seen & bit) return false;
                seen |= bit;
                known = true;
            }
            bit <<= 1;
        }
        if (!known) return false;
    }
    return true;
}

// The event's value: false when it is not one of the format.
bool Value(std::string_view what, const std::vector<std::string_view>& v, TraceEvent& e) {
    using K = TraceEventKind;
    if (what == trace::kFromPc || what == trace::kFromPhone) {
        e.kind = what == trace::kFromPc ? K::FromPc : K::FromPhone;
        const std::optional<std::uint8_t> b = v.empty() ? std::nullopt : HexByte(v[0]);
        if (!b) return false;
        e.c.byte = *b;
        return e.kind == K::FromPc ? v.size() == 1 : PhoneFlags(v, e.c);
    }
    if (what == trace::kSpeed) {
        e.kind = K::Speed;
        return Speed(v, e.settings);
    }
    if (what == trace::kModem || what == trace::kModemIn) {
        e.kind = what == trace::kModem ? K::Outputs : K::Inputs;
        return e.kind == K::Outputs ? Bits(v, {"dtr", "rts"})
                                    : Bits(v, {"cts", "dsr", "dcd", "ri"});
    }
    if (what == trace::kBreak) {
        e.kind = K::Break;
        return v.size() == 1 && Milliseconds(v[0]);
    }
    // The device and the text are the reader's; any words do.
    if (what == trace::kOpen) e.kind = K::Open;
    if (what == trace::kNote) e.kind = K::Note;
    if (what == trace::kClose) {
        e.kind = K::Close;
        return v.empty();
    }
    return what == trace::kOpen || what == trace::kNote;
}

}  // namespace

ParsedTrace ParseTrace(std::string_view text) {
    ParsedTrace parsed;
    std::int64_t last_us = 0;
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fail = [&](const std::string& why) {
            parsed.events.clear();
            parsed.error = "line " + std::to_string(number) + ": " + why;
            return parsed;
        };
        if (line.size() > trace::kMaxLine) return fail("longer than any event");
        std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0][0] == '#') continue;
        TraceEvent e;
        e.line = number;
        const std::optional<std::int64_t> at = Milliseconds(words[0]);
        if (!at) return fail("no time in milliseconds at the start");
        if (*at < last_us) return fail("the time goes back");
        if (words.size() < 2) return fail("no event after the time");
        const std::string_view what = words[1];
        words.erase(words.begin(), words.begin() + 2);
        if (!Value(what, words, e)) return fail("not an event of the trace: " + std::string(line));
        e.at_us = last_us = *at;
        parsed.events.push_back(e);
    }
    return parsed;
}

ParsedTrace ReadTraceFile(const std::string& path) {
    ParsedTrace parsed;
    std::ifstream in(path, std::ios::binary);
    struct stat st {};
    if (!in || stat(path.c_str(), &st) != 0) {
        parsed.error = "cannot read " + path + ": " + std::strerror(errno);
        return parsed;
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > kMaxTraceBytes) {
        parsed.error = path + " is not a trace file (not a regular file, or over 256 MB)";
        return parsed;
    }
    std::ostringstream text;
    text << in.rdbuf();
    parsed = ParseTrace(text.str());
    if (!parsed.error.empty()) parsed.error = path + ", " + parsed.error;
    return parsed;
}

}  // namespace etacs::platform
