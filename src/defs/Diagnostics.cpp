#include "defs/Diagnostics.h"

#include <algorithm>
#include <utility>

namespace etacs::defs {

bool HasErrors(const Diagnostics& found) {
    return std::any_of(found.begin(), found.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

void AddError(Diagnostics& found, std::size_t entry, std::string message) {
    found.push_back({Severity::Error, entry, 0, std::move(message)});
}

void AddStyleError(Diagnostics& found, std::size_t entry, std::string message) {
    found.push_back({Severity::Error, entry, 0, std::move(message), true});
}

void AddWarning(Diagnostics& found, std::size_t entry, std::string message) {
    found.push_back({Severity::Warning, entry, 0, std::move(message)});
}

bool CheckWholeRecords(Diagnostics& found, std::size_t size, std::size_t record_size) {
    const std::size_t rest = size % record_size;
    if (rest == 0) return true;
    const std::size_t whole = size / record_size;
    AddError(found, kNoEntry,
             "record " + std::to_string(whole) + " (byte " + std::to_string(whole * record_size) +
                 "): the file ends " + std::to_string(rest) + " bytes into it; a record is " +
                 std::to_string(record_size) + " bytes");
    return false;
}

void CheckDefinitionSize(Diagnostics& found, std::size_t records, std::size_t record_size) {
    const std::size_t bytes = records * record_size;
    if (bytes <= kMaxDefinitionBytes) return;
    AddError(found, kNoEntry,
             "there are " + std::to_string(records) + " records, " + std::to_string(bytes) +
                 " bytes; the program refuses a definition file of more than " +
                 std::to_string(kMaxDefinitionBytes));
}

std::string DescribeDiagnostic(const EntryNames& names, const Diagnostic& d) {
    const bool known = d.entry < names.names.size();
    std::string out = d.severity == Severity::Warning ? "warning: " : "";
    if (known && d.entry < names.records.size()) {
        const std::size_t record = names.records[d.entry];
        out += "record " + std::to_string(record) + " (byte " +
               std::to_string(record * names.record_size) + "), ";
    }
    if (known) out += names.names[d.entry] + ": ";
    return out + d.message;
}

std::string FormatDiagnostic(std::string_view file, const EntryNames& names, const Diagnostic& d) {
    std::string out(file);
    int line = d.line;
    if (line == 0 && d.entry < names.lines.size()) line = names.lines[d.entry];
    if (line > 0) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": ";
    out += DescribeDiagnostic(names, d);
    return out;
}

}  // namespace etacs::defs
