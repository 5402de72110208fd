#pragma once
// Ways a telephone can let the program down, one switch each; all off is a
// telephone that works.

#include <cstdint>
#include <vector>

namespace etacs::sim {

struct Faults {
    // Never sends a byte and answers nothing.
    bool silent = false;
    // Answers the type query as a telephone of another type.
    bool other_type = false;
    // The type reply, byte for byte; empty: the usual one.
    std::vector<std::uint8_t> type_reply;
    // Never echoes the speed command.
    bool no_echo = false;
    // Confirms a speed it does not run at.
    bool wrong_speed_reply = false;
    // n >= 1: the n-th frame of each read carries a wrong checksum.
    int bad_checksum_frame = 0;
    // n >= 1: the n-th frame of each write is not answered (nor kept).
    int no_ack_frame = 0;
    // n >= 1: each read stops in the middle of its n-th frame and is given up.
    int stop_mid_frame = 0;
    // One blank too many after "TEST INPUT", which then stands one place left.
    bool shifted_test_text = false;
    // n >= 1: the n-th answer of the ESN exchange never comes (1 the echo of
    // the ESN command, 2-12 the decimal digits, 13-16 the bytes).
    int esn_silent_at = 0;
    // n >= 1: these bytes come on the line just before the n-th answer of
    // the ESN exchange (counted as for esn_silent_at), as noise would.
    int esn_stray_at = 0;
    std::vector<std::uint8_t> esn_stray;
    // The country records a read sends, in this order, each as the record
    // of that number (modulo four) with its number in byte 0; empty: the
    // records in use, in order. A telephone that sends them out of order,
    // twice, too many, or with a number the program has no place for.
    std::vector<int> country_records;
    // A save of the short numbers gets all 199 positions, the empty ones
    // with no digits and a blank name, rather than only those in use.
    bool every_short_number = false;

    friend bool operator==(const Faults&, const Faults&) = default;
};

}  // namespace etacs::sim
