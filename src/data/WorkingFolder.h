#pragma once
// The folder the data files live in: the one the program was started in,
// and only that one, so that a technician's job folder holds everything
// the job saved and nothing else is ever loaded or replaced. A name typed
// at the prompt is a name in that folder: one with a folder or a drive in
// it is refused, and so is a symbolic link under the name (it could lead
// anywhere). A failure is reported with its cause: the name, the reason
// and the folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/DosFile.h"
#include "platform/FileOps.h"
#include "ui/ErrorMessages.h"

namespace etacs::data {

// The host's name for a name typed in code page 437: the same characters
// in UTF-8, so that Å in a prompt is Å in the folder listing.
std::string HostFileName(const std::string& cp437_name);

// True when a typed name stays in its folder: it holds no '/' or '\' (a
// folder on either system) and no ':' (a DOS drive).
bool StaysInFolder(std::string_view typed);

class WorkingFolder {
public:
    // Pre: ops outlives the object. host_path: the folder, empty for the
    // current one.
    explicit WorkingFolder(platform::FileOps& ops, std::string host_path = {})
        : ops_(ops), host_path_(std::move(host_path)) {}

    platform::FileOps& Ops() const { return ops_; }

    // The host path of a typed name; nothing when the name does not stay
    // in the folder, and refusal then holds number and the cause.
    std::optional<std::string> PathOf(const std::string& typed, std::uint16_t number,
                                      ui::ErrorReport& refusal) const;

    // The report of message number for the typed name's file, with the
    // failure behind it (what = words of the caller's own when the failure
    // itself says nothing).
    ui::ErrorReport Report(std::uint16_t number, const std::string& typed,
                           const platform::FileFailure& failure, std::string_view what = {}) const;

    // The temporaries of saves that were killed before they were done.
    void RemoveStaleTemporaries() const;

    // Whether anything stands under the typed name (in any case), usable
    // or not.
    bool Holds(const std::string& typed) const;

    // The folder as the technician knows it: its full path, in code page
    // 437 for the screen.
    std::string Shown() const;

private:
    platform::FileOps& ops_;
    std::string host_path_;
};

}  // namespace etacs::data
