#pragma once
// What a batch run tells a script: its exit status and, for --json, one
// JSON object on standard output.

#include <string>
#include <string_view>

#include "app/BatchRun.h"
#include "app/CommandLineOptions.h"

namespace etacs::app {

namespace batch_status {
inline constexpr int kDone = 0;
inline constexpr int kDiffers = 1;  // a compare found differences
inline constexpr int kUsage = 2;
inline constexpr int kPort = 3;
inline constexpr int kNoAnswer = 4;
inline constexpr int kOtherTelephone = 5;
inline constexpr int kLinkFailed = 6;
inline constexpr int kFile = 7;
}  // namespace batch_status

// The status an error number ends a run with.
int StatusOfError(std::uint16_t number);
// The run's status: its first error's, else whether a compare matched.
int BatchStatus(BatchOperation op, const BatchRun& run);

// The facts of the run the object names beside what the operation handed
// back. Text in the host's encoding (UTF-8).
struct BatchFacts {
    BatchOperation Operation = BatchOperation::None;
    int Com = 1;
    std::string Device;
    std::string File;
    int Status = 0;
    double Seconds = 0;
    // Set when the run could not even begin (a definition file missing):
    // the message in place of the operation's errors.
    std::string Failure;
};

// "done", "differs" or "failed".
const char* BatchResultWord(int status);

// text as a JSON string, quotes included: control characters, quotes and
// backslashes escaped, bytes that are no UTF-8 as U+FFFD, so that the
// object stays valid whatever a file name or a telephone holds.
std::string JsonString(std::string_view text);

// The whole object, one line, with its line end. Code-page text of the run
// (messages, causes, differences) is turned into UTF-8 first.
std::string BatchJson(const BatchFacts& facts, const BatchRun& run);

}  // namespace etacs::app
