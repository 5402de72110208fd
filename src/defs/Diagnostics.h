#pragma once
// What a compile or decompile found wrong, and how it is told to the user:
// the file, then where in it (a source line, or a record and its byte
// offset), then the entry it is about, then what is wrong. The program's
// loaders find it with the same rules and refuse a file for most of the
// errors; those it copes with are errors of style. A warning is what the
// program works with as always but a user would hardly mean: it never stops
// the program, and stops a compile only when that is strict.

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
    // An error the program copes with (it clamps, skips or leaves unbound
    // what breaks the rule): a compile refuses the file, the program does not.
    bool style = false;
};

using Diagnostics = std::vector<Diagnostic>;

bool HasErrors(const Diagnostics& found);
void AddError(Diagnostics& found, std::size_t entry, std::string message);
void AddStyleError(Diagnostics& found, std::size_t entry, std::string message);
void AddWarning(Diagnostics& found, std::size_t entry, std::string message);
// An error the program refuses a definition file for.
inline bool ProgramRefuses(const Diagnostic& d) {
    return d.severity == Severity::Error && !d.style;
}

// False, and the error that names the record cut short, when a file of
// size bytes ends inside a record.
bool CheckWholeRecords(Diagnostics& found, std::size_t size, std::size_t record_size);

// Far more than a real definition file holds (the shipped editor file has
// 5 KB). The program refuses a larger file before it reads it.
inline constexpr std::size_t kMaxDefinitionBytes = 64 * 1024;

// The error for a list of records too many for the program to read.
void CheckDefinitionSize(Diagnostics& found, std::size_t records, std::size_t record_size);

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
