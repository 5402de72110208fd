#pragma once
// What a compile or decompile found wrong, and how it is told to the user:
// the file, then where in it (a source line, or a record and its byte
// offset), then the entry it is about, then what is wrong.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace etacs::defs {

enum class Severity { Warning, Error };

inline constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

struct Diagnostic {
    Severity severity = Severity::Error;
    // Index of the entry it is about in the definition's list; kNoEntry
    // when it is about the whole file or a place without an entry.
    std::size_t entry = kNoEntry;
    int line = 0;  // source line, 0 when not known
    std::string message;
};

using Diagnostics = std::vector<Diagnostic>;

bool HasErrors(const Diagnostics& found);
void AddError(Diagnostics& found, std::size_t entry, std::string message);
void AddWarning(Diagnostics& found, std::size_t entry, std::string message);

// False, and the error that names the record cut short, when a file of
// size bytes ends inside a record.
bool CheckWholeRecords(Diagnostics& found, std::size_t size, std::size_t record_size);

// How the entries of one file are named in messages.
struct EntryNames {
    std::vector<std::string> names;  // "menu 2 item 4 (\"Save data file\")", by entry
    std::vector<int> lines;          // source line of each entry, or empty
    // For a binary file: each entry's record index in the file (the list
    // runs from the file's last record to its first), or empty.
    std::vector<std::size_t> records;
    std::size_t record_size = 0;
};

// "menu.toml:14: menu 2 item 4 ("Save data file"): has shortcut ..." or
// "TYPEQ7R2.MNU: record 3 (byte 114), menu 2 (...): ...". Warnings say so.
std::string FormatDiagnostic(std::string_view file, const EntryNames& names, const Diagnostic& d);
// The same without the file and the line.
std::string DescribeDiagnostic(const EntryNames& names, const Diagnostic& d);

}  // namespace etacs::defs
