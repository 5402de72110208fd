/*
 * Checks how command lines become options, and which ones are refused. The accepted lines each
 * carry a function that changes a default Options, and the parsed result must equal it, so a
 * switch that also touches another compared field fails too. The refused lines must give no
 * options but an error text, whose wording is left open. Both tables go through the same Parse
 * helper, and neither needs a telephone or a terminal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Options.h"

namespace etacs::phonesim {
namespace {

// Lets the tables pass a plain vector. The views point at string literals, so they stay valid as
// long as the result does.
ParsedOptions Parse(const std::vector<std::string_view>& args) {
    return ParseOptions(args);
}

TEST(PhonesimOptions, EverySwitchSetsItsFault) {
    struct Case {
        std::vector<std::string_view> args;
        std::function<void(Options&)> expect;
    } cases[] = {
        {{}, [](Options&) {}},
        {{"--silent"}, [](Options& o) { o.faults.silent = true; }},
        {{"--other-type", "--no-echo"},
         [](Options& o) { o.faults.other_type = o.faults.no_echo = true; }},
        {{"--type-reply", "13,5,13"},
         [](Options& o) {
             o.faults.type_reply = {13, 5, 13};
         }},
        {{"--type-reply=255"}, [](Options& o) { o.faults.type_reply = {255}; }},
        {{"--wrong-speed-reply"}, [](Options& o) { o.faults.wrong_speed_reply = true; }},
        {{"--bad-checksum", "3"}, [](Options& o) { o.faults.bad_checksum_frame = 3; }},
        {{"--no-ack=2"}, [](Options& o) { o.faults.no_ack_frame = 2; }},
        {{"--stop-mid-frame", "1"}, [](Options& o) { o.faults.stop_mid_frame = 1; }},
        {{"--shifted-test-text"}, [](Options& o) { o.faults.shifted_test_text = true; }},
        {{"--esn-silent-at", "13"}, [](Options& o) { o.faults.esn_silent_at = 13; }},
        {{"--every-short-number"}, [](Options& o) { o.faults.every_short_number = true; }},
        {{"--log", "trace.txt"}, [](Options& o) { o.log_path = "trace.txt"; }},
        {{"--replay=read.trace", "--log", "again.trace"},
         [](Options& o) {
             o.replay_path = "read.trace";
             o.log_path = "again.trace";
         }},
        {{"--help"}, [](Options& o) { o.help = true; }},
        {{"-h"}, [](Options& o) { o.help = true; }},
        {{"-V"}, [](Options& o) { o.version = true; }},
        {{"--version"}, [](Options& o) { o.version = true; }},
    };
    for (const Case& c : cases) {
        const ParsedOptions got = Parse(c.args);
        // Must come before the comparisons, which read through got.options; a refused line ends
        // the test here and shows the parser's error.
        ASSERT_TRUE(got.options) << (c.args.empty() ? "" : c.args[0]) << ": " << got.error;
        // Starts from the defaults, so the empty command line, whose function changes nothing,
        // checks the defaults themselves.
        Options expected;
        c.expect(expected);
        EXPECT_EQ(got.options->faults, expected.faults) << c.args[0];
        EXPECT_EQ(got.options->log_path, expected.log_path);
        EXPECT_EQ(got.options->replay_path, expected.replay_path);
        EXPECT_EQ(got.options->help, expected.help);
        EXPECT_EQ(got.options->version, expected.version);
    }
}

TEST(PhonesimOptions, WrongCommandLinesSayWhat) {
    // Several lines sit just past an accepted one: 256 is one above the largest reply byte taken,
    // 0 is below the first frame number, and 2x begins as a number but does not end as one.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"silent"},
        {"--bad-checksum"},
        {"--bad-checksum", "0"},
        {"--no-ack", "x"},
        {"--stop-mid-frame", "2x"},
        {"--type-reply", "1,,2"},
        {"--type-reply", "256"},
        {"--type-reply="},
        {"--silent=1"},
        {"--log="},
        {"--replay"},
        {"--replay="},
        // A replay answers as its trace did, never with a fault of its own.
        {"--replay", "read.trace", "--no-echo"},
        {"--bad-checksum=2", "--replay=read.trace"},
    };
    for (const auto& args : cases) {
        const ParsedOptions got = Parse(args);
        EXPECT_FALSE(got.options) << args[0];
        EXPECT_FALSE(got.error.empty()) << args[0];
    }
}

}  // namespace
}  // namespace etacs::phonesim
