#pragma once
// The names the file-name prompt offers, one per kind of file, edited in
// place by the prompt so the next prompt of that kind offers the last name.

#include <array>
#include <cstdint>
#include <string>

namespace etacs::ui {

enum class FileKind : std::uint8_t {
    ConfigurationLoad = 0,
    StationSave = 1,
    ShortNumbers = 2,
    RadioSave = 3,
};

inline constexpr std::size_t kMaxFileNameLength = 41;

struct FileNameDefaults {
    // Cleared by the first prompt, which answers the configuration file's
    // name without asking, so that the start loads it.
    std::uint8_t FirstNamePrompt = 1;
    std::array<std::string, 4> Names = {"TYPEQ7R2.CNF", "STATION1.SAV", "SHORTNO1.TXT",
                                        "RADPQ7R2.SAV"};

    std::string& operator[](FileKind kind) { return Names[static_cast<std::size_t>(kind)]; }
};

}  // namespace etacs::ui
