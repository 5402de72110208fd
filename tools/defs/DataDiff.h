#pragma once
// Two data files compared field by field: each line names a field of the
// editor that differs, by area, page and label, or a byte no shown field
// covers, by area and offset, with what each file holds there.

#include <optional>
#include <ostream>
#include <string>

namespace etacs::defs {

inline constexpr int kDiffSame = 0;
inline constexpr int kDiffDifferent = 1;
inline constexpr int kDiffTrouble = 2;

// editor: the editor definition whose fields the lines name; nothing: the
// program's own. The lines go to out, what went wrong to err. Returns
// kDiffSame, kDiffDifferent, or kDiffTrouble when a file cannot be read,
// is no data file or is cut short, the two are of kinds that hold
// different areas, or the editor cannot be loaded.
int DiffDataFiles(const std::string& first, const std::string& second,
                  const std::optional<std::string>& editor, std::ostream& out, std::ostream& err);

}  // namespace etacs::defs
