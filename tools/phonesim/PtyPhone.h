#pragma once
// A pty master in real time with a peer behind it (the simulated telephone,
// a replayed trace): the program under test opens the slave as its serial
// port. Bytes from the program reach the peer when they are read; the
// peer's bytes are written when it says they are due. The trace, when there
// is one, is what crossed the pty, seen from the program's end.

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string>

#include "Peer.h"
#include "platform/SerialLine.h"
#include "platform/TraceWriter.h"

namespace etacs::phonesim {

class PtyPhone {
public:
    // Pre: peer outlives the object.
    explicit PtyPhone(Peer& peer);
    ~PtyPhone();
    PtyPhone(const PtyPhone&) = delete;
    PtyPhone& operator=(const PtyPhone&) = delete;

    // Creates the pty, raw at 600 baud. False, with Failure() saying why,
    // when there is none to be had.
    bool Open();
    const std::string& SlavePath() const { return slave_path_; }
    const std::string& Failure() const { return failure_; }
    // Every byte on the line, each open and close of the slave, and the
    // speed and framing the program sets on it; the trace stays the caller's.
    void SetLog(platform::TraceWriter* log) { log_ = log; }

    // Serves whatever program opens the slave, again and again, until stop
    // is set or the peer has finished. The peer is connected when a program
    // opens the slave and disconnected when it lets go. Pre: Open()
    // succeeded; the signals that set stop are blocked, and wait_mask (the
    // mask while waiting) lets them in, so one cannot slip in between a
    // look at stop and a wait.
    void Run(const volatile std::sig_atomic_t& stop, const sigset_t& wait_mask);

    // Microseconds since the object was made: the clock of the trace.
    std::int64_t NowUs() const;

private:
    // What the program has set on the slave; baud 0 for a speed the
    // telephone does not know, which counts as matching.
    platform::LineSettings PtySettings() const;
    std::uint32_t PtyBaud() const { return PtySettings().baud; }
    bool SlaveOpen() const;
    void Connect(std::int64_t now_us);
    void Disconnect();
    void ReadFromPc();
    void WriteDue(std::int64_t now_us);
    void LogSpeed(std::int64_t now_us);
    int Wait(pollfd* fds, nfds_t count, std::int64_t wait_us, const sigset_t& wait_mask);

    Peer& peer_;
    int master_ = -1;
    bool connected_ = false;
    std::string slave_path_;
    std::string failure_;
    platform::TraceWriter* log_ = nullptr;
    std::optional<platform::LineSettings> logged_settings_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace etacs::phonesim
