#include "platform/TraceWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/TraceFormat.h"

namespace etacs::platform {

namespace {

const char* Bit(bool on) {
    return on ? "1" : "0";
}

std::string Clean(std::string_view text) {
    std::string out(text.substr(0, trace::kMaxLine / 2));
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    return out;
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

std::string TraceHex(std::uint8_t byte) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

std::string TraceMilliseconds(std::int64_t us) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", static_cast<long long>(us / 1000),
                  static_cast<long long>(us % 1000));
    return text;
}

std::string FramingName(const LineSettings& settings) {
    static constexpr char kParity[] = {'N', 'O', 'E', 'M', 'S'};
    std::string name;
    name += static_cast<char>('0' + settings.data_bits % 10);
    name += kParity[static_cast<std::size_t>(settings.parity) % sizeof kParity];
    name += static_cast<char>('0' + settings.stop_bits % 10);
    return name;
}

std::unique_ptr<TraceWriter> TraceWriter::Create(const std::string& path, std::int64_t start_us,
                                                 std::string_view writer, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        error = "cannot write the trace " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // A file that was there keeps its mode through O_TRUNC; the trace holds
    // the telephone's codes, so it becomes the owner's alone. Only a
    // regular file: a terminal or a pipe given as the trace keeps its own.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) (void)fchmod(fd, 0600);
    std::unique_ptr<TraceWriter> trace(new TraceWriter(fd, path, start_us));
    trace->Write(std::string(trace::kHeader) + ", started " + UtcNow() + " by " + Clean(writer) +
                 "\n");
    if (!trace->Failure().empty()) {
        error = trace->Failure();
        return nullptr;
    }
    return trace;
}

TraceWriter::TraceWriter(int fd, std::string path, std::int64_t start_us)
    : fd_(fd), path_(std::move(path)), start_us_(start_us), last_us_(start_us) {}

TraceWriter::~TraceWriter() {
    ::close(fd_);
}

void TraceWriter::FromPc(std::uint8_t byte, std::int64_t at_us) {
    Event(at_us, trace::kFromPc, TraceHex(byte));
}

void TraceWriter::FromPhone(const LineChar& c, std::int64_t at_us) {
    std::string value = TraceHex(c.byte);
    if (c.framing_error) value += " framing";
    if (c.parity_error) value += " parity";
    if (c.is_break) value += " break";
    Event(at_us, trace::kFromPhone, value);
}

void TraceWriter::Speed(const LineSettings& settings, std::int64_t at_us) {
    std::string value = std::to_string(settings.baud);
    const std::string framing = FramingName(settings);
    if (framing != "8N1") value += " " + framing;
    Event(at_us, trace::kSpeed, value);
}

void TraceWriter::Open(std::string_view device, std::int64_t at_us) {
    Event(at_us, trace::kOpen, Clean(device));
}

void TraceWriter::Close(std::int64_t at_us) {
    Event(at_us, trace::kClose, {});
}

void TraceWriter::Outputs(ModemOutputs outputs, std::int64_t at_us) {
    Event(at_us, trace::kModem,
          std::string("dtr=") + Bit(outputs.dtr) + " rts=" + Bit(outputs.rts));
}

void TraceWriter::Inputs(ModemInputs inputs, std::int64_t at_us) {
    Event(at_us, trace::kModemIn,
          std::string("cts=") + Bit(inputs.cts) + " dsr=" + Bit(inputs.dsr) +
              " dcd=" + Bit(inputs.dcd) + " ri=" + Bit(inputs.ri));
}

void TraceWriter::Break(std::int64_t duration_us, std::int64_t at_us) {
    Event(at_us, trace::kBreak, TraceMilliseconds(duration_us));
}

void TraceWriter::Note(std::string_view text, std::int64_t at_us) {
    Event(at_us, trace::kNote, Clean(text));
}

void TraceWriter::Event(std::int64_t at_us, std::string_view what, std::string_view value) {
    if (!failure_.empty()) return;
    last_us_ = std::max(last_us_, at_us);
    std::string line = TraceMilliseconds(last_us_ - start_us_);
    line += ' ';
    line += what;
    if (!value.empty()) {
        line += ' ';
        line += value;
    }
    line += '\n';
    Write(line);
}

void TraceWriter::Write(const std::string& line) {
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failure_ = "cannot write the trace " + path_ + ": " +
                       (n < 0 ? std::strerror(errno) : "nothing was written");
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace etacs::platform
