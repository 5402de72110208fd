#pragma once
// Writes a serial line trace (platform/TraceFormat.h) to a file, a whole
// line with each write, so that whatever ends the program the file holds
// every event up to then. The trace holds the line's bytes and nothing
// else; those carry the telephone's lock and security codes, which is why
// the file is the owner's alone (mode 0600).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/SerialLine.h"

namespace etacs::platform {

class TraceWriter {
public:
    // Creates path, or empties it, and writes the first line: the format,
    // the date and time (UTC) and writer, the program that writes it.
    // start_us is the clock time that is 0 ms in the trace. Null, with
    // error naming the path and the system's reason, when it cannot.
    static std::unique_ptr<TraceWriter> Create(const std::string& path, std::int64_t start_us,
                                               std::string_view writer, std::string& error);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Times are clock times; one earlier than the last written is written
    // as that one, so the file's times never go back.
    void FromPc(std::uint8_t byte, std::int64_t at_us);
    void FromPhone(const LineChar& c, std::int64_t at_us);
    // baud 0 is written as it comes: the line keeps its speed.
    void Speed(const LineSettings& settings, std::int64_t at_us);
    void Open(std::string_view device, std::int64_t at_us);
    void Close(std::int64_t at_us);
    void Outputs(ModemOutputs outputs, std::int64_t at_us);
    void Inputs(ModemInputs inputs, std::int64_t at_us);
    void Break(std::int64_t duration_us, std::int64_t at_us);
    // Control characters in text are written as '?': one event, one line.
    void Note(std::string_view text, std::int64_t at_us);

    const std::string& Path() const { return path_; }
    // Why the trace stopped being written (a full disk, say); empty while
    // every line went in. Nothing more is written after a failure.
    const std::string& Failure() const { return failure_; }

private:
    TraceWriter(int fd, std::string path, std::int64_t start_us);
    void Event(std::int64_t at_us, std::string_view what, std::string_view value);
    void Write(const std::string& line);

    int fd_;
    std::string path_;
    std::int64_t start_us_;
    std::int64_t last_us_;
    std::string failure_;
};

// "0D": a byte as the trace writes it.
std::string TraceHex(std::uint8_t byte);
// "1234.567": a time or a length in ms, to the microsecond, as the trace
// writes it.
std::string TraceMilliseconds(std::int64_t us);
// "8N1", "7E2": the framing as the trace writes it.
std::string FramingName(const LineSettings& settings);

}  // namespace etacs::platform
