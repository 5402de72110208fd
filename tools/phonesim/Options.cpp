/*
 * Turns the command line into an Options value or one error text. ParseOptions splits each
 * argument into a name and perhaps a value, tries the plain switches through SetFlag, and lets
 * TakesValue vouch for a name before SetValue parses and stores its value. The first error ends
 * the parse, and fault switches are weighed against a replay only after the loop, so their order
 * on the command line does not matter.
 */
#include "Options.h"

#include <charconv>
#include <vector>

namespace etacs::phonesim {

namespace {

// A whole decimal number in [low, high], nothing else.
std::optional<int> Number(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no leading blank or plus sign and reports overflow through ec. It stops at
    // the first character that does not fit, so 12x parses as 12 and is refused because ptr falls
    // short of end.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::vector<std::uint8_t>> ByteList(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t comma = text.find(',');
        // Without a comma the substr takes all that is left. An empty piece is no number, so an
        // empty text and "1," are both refused, and a list that is returned has at least one byte.
        const std::optional<int> b = Number(text.substr(0, comma), 0, 255);
        if (!b) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(*b));
        if (comma == std::string_view::npos) return bytes;
        text.remove_prefix(comma + 1);
    }
}

bool SetFlag(std::string_view name, sim::Faults& f) {
    // Each assignment is also the return value, so a known name gives true. A false result means
    // the name is no plain switch and nothing was changed.
    if (name == "--silent") return f.silent = true;
    if (name == "--other-type") return f.other_type = true;
    if (name == "--no-echo") return f.no_echo = true;
    if (name == "--wrong-speed-reply") return f.wrong_speed_reply = true;
    if (name == "--shifted-test-text") return f.shifted_test_text = true;
    if (name == "--every-short-number") return f.every_short_number = true;
    return false;
}

// Pre: name is a switch that takes a value. An empty string when it fits.
std::string SetValue(std::string_view name, std::string_view value, Options& o) {
    constexpr int kMaxFrame = 1'000'000;
    if (name == "--log" || name == "--replay") {
        // An empty name, as in --log=, is refused here; ParseOptions takes an empty replay path to
        // mean that no replay was asked for.
        if (value.empty()) return std::string(name) + " needs a file name";
        (name == "--log" ? o.log_path : o.replay_path) = value;
        return {};
    }
    if (name == "--type-reply") {
        std::optional<std::vector<std::uint8_t>> bytes = ByteList(value);
        if (!bytes) return "--type-reply needs bytes 0..255 separated by commas";
        o.faults.type_reply = std::move(*bytes);
        return {};
    }
    // The four switches left share one range, 1 to 1,000,000, so 0 is refused. A name that matches
    // none of the tests below would be accepted without effect, so a new switch needs its own line
    // there.
    const std::optional<int> n = Number(value, 1, kMaxFrame);
    if (!n) return std::string(name) + " needs a frame number of 1 or more";
    if (name == "--bad-checksum") o.faults.bad_checksum_frame = *n;
    if (name == "--no-ack") o.faults.no_ack_frame = *n;
    if (name == "--stop-mid-frame") o.faults.stop_mid_frame = *n;
    if (name == "--esn-silent-at") o.faults.esn_silent_at = *n;
    return {};
}

// Has to list the same names as SetValue handles: a name missing here is reported as unknown
// before SetValue is reached.
bool TakesValue(std::string_view name) {
    return name == "--log" || name == "--replay" || name == "--type-reply" ||
           name == "--bad-checksum" || name == "--no-ack" || name == "--stop-mid-frame" ||
           name == "--esn-silent-at";
}

}  // namespace

ParsedOptions ParseOptions(std::span<const std::string_view> args) {
    Options o;
    const auto fail = [](std::string error) {
        return ParsedOptions{std::nullopt, std::move(error)};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view name = args[i];
        std::optional<std::string_view> value;
        // The split is at the first equals sign, so --log=a=b names the file a=b. The optional
        // keeps --log=, an empty value, apart from --log, whose value is the next argument.
        if (const std::size_t eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (!value && (name == "--help" || name == "-h")) {
            o.help = true;
            continue;
        }
        if (!value && (name == "--version" || name == "-V")) {
            o.version = true;
            continue;
        }
        // A plain switch given a value, such as --silent=1, is passed over here, fails TakesValue
        // and is reported whole as unknown.
        if (!value && SetFlag(name, o.faults)) continue;
        if (!TakesValue(name)) return fail("unknown switch " + std::string(args[i]));
        if (!value) {
            if (i + 1 >= args.size()) return fail(std::string(name) + " needs a value");
            // The next argument is taken whatever it looks like: --log --silent writes to a file
            // called --silent and sets no fault.
            value = args[++i];
        }
        if (std::string error = SetValue(name, *value, o); !error.empty()) return fail(error);
    }
    // A replayed telephone answers only as its trace did.
    if (!o.replay_path.empty() && o.faults != sim::Faults{})
        return fail("--replay answers as its trace does and takes no fault switch");
    return {o, {}};
}

const char* UsageText() {
    // The switches are spelled out again here, so a change to SetFlag, TakesValue or ParseOptions
    // has to be carried over by hand.
    return "Usage: etacs-phonesim [switches]\n"
           "A simulated telephone on a pseudo-terminal. Prints the terminal's path,\n"
           "then answers whatever program opens it, until SIGINT or SIGTERM.\n"
           "With --replay it answers as the telephone of a trace did instead, and\n"
           "ends once the program has let go after the trace's last session.\n"
           "\n"
           "  --silent              sends nothing and answers nothing\n"
           "  --other-type          answers the type query as another telephone type\n"
           "  --type-reply B,B,...  answers the type query with these bytes\n"
           "  --no-echo             never echoes the speed command\n"
           "  --wrong-speed-reply   confirms a speed it does not run at\n"
           "  --bad-checksum N      the N-th frame of each read has a wrong checksum\n"
           "  --no-ack N            the N-th frame of each write is not acknowledged\n"
           "  --stop-mid-frame N    each read stops in the middle of its N-th frame\n"
           "  --shifted-test-text   one blank too many after TEST INPUT\n"
           "  --esn-silent-at N     the N-th answer of the ESN exchange never comes\n"
           "  --every-short-number  a save of the short numbers gets all 199 positions\n"
           "  --log FILE            write the trace: every byte both ways, each open and\n"
           "                        close of the pty and each speed the program sets,\n"
           "                        one a line with its ms since the start\n"
           "  --replay TRACE        answer as the telephone in TRACE did; a program\n"
           "                        that sends something else is told where on stderr\n"
           "  -h, --help            this text\n"
           "  -V, --version         the program's version\n"
           "\n"
           "Exit status: 0 stopped by SIGINT or SIGTERM, or a replay the program\n"
           "matched to its end; 1 the pty or the log could not be made, the trace\n"
           "cannot be replayed, or the program parted from it; 2 a wrong switch.\n";
}

}  // namespace etacs::phonesim
