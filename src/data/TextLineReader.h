#pragma once
// Reads a text file line by line as a technician's editor leaves it: a line
// ends at CR LF, LF or CR, and a Ctrl+Z ends the file, as on the PC. A line
// that is valid UTF-8 and not plain ASCII is read as the code page 437
// characters it means (å becomes 0x86); any other line is taken as code page
// 437 bytes already. Each line is cut to its first kMaxLineChars characters;
// the rest of it is skipped.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/DosFile.h"
#include "platform/FileOps.h"

namespace etacs::data {

inline constexpr std::size_t kMaxLineChars = 80;

// The code page 437 text of one line's bytes; cut: the line went on past
// the bytes given, so a character cut at their end is no fault of the line.
std::string DecodeTextLine(std::string_view bytes, bool cut);

class TextLineReader {
public:
    // Pre: ops outlives the reader.
    explicit TextLineReader(platform::FileOps& ops = platform::HostFileOps()) : file_(ops) {}

    // DOS I/O codes, as the other files. A data file: a symbolic link under
    // the name is refused.
    int Open(const std::string& host_path);
    // True at the end of the file or at a Ctrl+Z; io code in result when
    // the look ahead fails.
    bool AtEnd(int& result);
    int ReadLine(std::string& line);
    int Close() { return file_.Close(); }
    // After a failed call: what lay behind its result.
    const platform::FileFailure& Failure() const { return file_.Failure(); }

private:
    // The bytes a line of kMaxLineChars characters can take in UTF-8.
    static constexpr std::size_t kMaxLineBytes = 4 * kMaxLineChars;
    static constexpr std::uint8_t kEndOfFile = 0x1A;

    // A byte waits at pos_; false at the end of the file.
    bool Fill(int& result);

    platform::InFile file_;
    std::array<std::uint8_t, 4096> buffer_{};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

}  // namespace etacs::data
