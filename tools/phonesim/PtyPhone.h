#pragma once
// One simulated telephone behind a pty master, in real time: the program
// under test opens the slave as its serial port. Bytes from the program
// reach the telephone when they are read; the telephone's bytes are written
// when their last bit would be on the line, so each takes its time at the
// telephone's speed. Both directions are garbled while the speed the program
// set on the slave differs from the telephone's.

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>

#include "sim/Telephone.h"

namespace etacs::phonesim {

class PtyPhone {
public:
    explicit PtyPhone(sim::Faults faults);
    ~PtyPhone();
    PtyPhone(const PtyPhone&) = delete;
    PtyPhone& operator=(const PtyPhone&) = delete;

    // Creates the pty, raw at 600 baud. False, with Failure() saying why,
    // when there is none to be had.
    bool Open();
    const std::string& SlavePath() const { return slave_path_; }
    const std::string& Failure() const { return failure_; }
    // One line per byte on the line, and one whenever the program changes
    // the speed of the slave; the file stays the caller's.
    void SetLog(std::FILE* log);

    // Serves whatever program opens the slave, again and again, until stop
    // is set. The telephone powers up when a program opens the slave and
    // down when it lets go. Pre: Open() succeeded; the signals that set stop
    // are blocked, and wait_mask (the mask while waiting) lets them in, so
    // one cannot slip in between a look at stop and a wait.
    void Run(const volatile std::sig_atomic_t& stop, const sigset_t& wait_mask);

private:
    std::int64_t NowUs() const;
    std::uint32_t PtyBaud() const;
    bool SlaveOpen() const;
    void Connect(std::int64_t now_us);
    void Disconnect();
    void ReadFromPc();
    void WriteDue(std::int64_t now_us);
    void LogSpeed(std::int64_t now_us);
    int Wait(pollfd* fds, nfds_t count, std::int64_t wait_us, const sigset_t& wait_mask);

    sim::Telephone phone_;
    int master_ = -1;
    bool connected_ = false;
    std::string slave_path_;
    std::string failure_;
    std::FILE* log_ = nullptr;
    std::uint32_t logged_baud_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace etacs::phonesim
