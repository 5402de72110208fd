#pragma once
// A host tty on the far side of a UART: a serial port, a USB adapter or a
// pty. Raw 8N1 through termios, the modem lines through ioctls, and the
// device's own settings put back when the program lets go of it, on a crash
// too. A device that goes away mid-run makes the line silent; nothing spins.

#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/SerialLine.h"

namespace etacs::platform {

class HostSerialLine final : public SerialLine {
public:
    // Nothing is opened until Open().
    explicit HostSerialLine(std::string path);
    ~HostSerialLine() override;
    HostSerialLine(const HostSerialLine&) = delete;
    HostSerialLine& operator=(const HostSerialLine&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    // Why Open() failed, or that the device went away; one line naming the
    // path. Kept after Close() so the program can report it at its end.
    std::string Failure() const override { return failure_; }

    // Pre-Open settings are kept and applied by Open().
    void Configure(const LineSettings& settings) override;
    void SetModemOutputs(ModemOutputs outputs) override;
    // A device without modem lines (a pty) reports every input low.
    ModemInputs GetModemInputs() override;
    void Transmit(std::uint8_t byte, std::int64_t now_us) override;
    std::optional<LineChar> Receive(std::int64_t now_us, std::int64_t char_time_us) override;
    void SendBreak(std::int64_t now_us, std::int64_t duration_us) override;

    void AddPollFds(std::vector<pollfd>& fds) override;
    void Polled(std::span<const pollfd> fds) override;
    // What has been read is spaced out on the line's own time: each byte is
    // due a character after the one before, or when it was read if later.
    bool KnowsAhead() const override { return true; }
    // The kernel buffers what the program has not read.
    bool HoldsBacklog() const override { return true; }
    std::optional<LineArrival> Ahead(std::size_t i) const override;

    // A break's end; the arrivals are named by Ahead.
    std::int64_t NextDueUs() const override;
    bool Service(std::int64_t now_us) override;

    const std::string& Path() const { return path_; }
    // False once the device has turned out to have no modem lines.
    bool HasModemLines() const { return has_modem_lines_; }
    // Open, but the device has hung up or been unplugged.
    bool IsSilent() const override { return fd_ >= 0 && dead_; }

    // Bytes kept in user space while the kernel's buffer is full; more are
    // dropped, as a line without flow control would lose them.
    static constexpr std::size_t kQueueLimit = 64 * 1024;

private:
    struct Incoming {
        std::uint8_t byte;
        std::int64_t read_us;
    };

    static void RestoreFromSignal(void* self);
    // An error after which the descriptor will never work again.
    static bool IsGone(int err);
    bool Fail(const std::string& reason);
    bool TakeDevice();
    void ApplySettings(const LineSettings& settings);
    void ApplyModemOutputs(ModemOutputs outputs);
    bool ReadAvailable(std::int64_t now_us, std::optional<std::int64_t> gathered_since_us);
    bool Gathers() const;
    void DateGathered(std::size_t from, std::int64_t since_us, std::int64_t now_us);
    void FlushOut();
    void EndBreak();
    void GoSilent();
    void NoteModemError(int err);
    std::int64_t DueOfFront() const;

    std::string path_;
    std::string failure_;
    int fd_ = -1;
    bool dead_ = false;
    bool quiet_since_poll_ = false;  // the last poll found nothing to read
    bool went_away_ = false;         // since the last open that worked
    // The pty the line had, while it is away: a pty never comes back, and
    // its number soon belongs to another terminal.
    std::optional<dev_t> gone_pty_;
    dev_t device_ = 0;
    bool locked_ = false;
    bool exclusive_set_ = false;  // TIOCEXCL is this program's
    int restore_slot_ = -1;
    termios saved_{};    // as found at Open, put back at Close
    termios current_{};  // as last asked for; a pty reports its own variant

    std::optional<LineSettings> wanted_;
    bool settings_unapplied_ = false;  // wanted_ not yet taken by the device
    std::optional<ModemOutputs> wanted_outputs_;
    std::optional<ModemOutputs> applied_outputs_;
    bool has_modem_lines_ = true;
    ModemInputs cached_inputs_{};
    std::int64_t inputs_read_at_us_ = 0;  // host monotonic time
    bool inputs_cached_ = false;

    std::deque<std::uint8_t> out_;
    std::deque<Incoming> in_;
    std::optional<std::int64_t> last_delivered_us_;
    std::int64_t char_time_us_ = 0;  // as the receiving UART last gave it
    std::optional<std::int64_t> break_end_us_;
    // While set, the descriptor waits out of the poll (see kGatherUs); the
    // gathering began kGatherUs before.
    std::optional<std::int64_t> gather_until_us_;
};

}  // namespace etacs::platform
