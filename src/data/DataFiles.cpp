#include "data/DataFiles.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "data/TextLineReader.h"
#include "platform/DosFile.h"

namespace etacs::data {

namespace {

namespace io = platform::io;
using defs::DataFileKind;
using defs::DataImage;
using platform::FileFailure;

// Customer and country data when areas has the customer area, as a
// configuration when the name, as typed, contains ".CNF"; else radio
// parameters when it has the radio area; else nothing.
std::optional<DataFileKind> SaveKind(const std::string& name, defs::AreaSet areas) {
    if (areas.Contains(defs::CustomerArea))
        return name.find(".CNF") != std::string::npos ? DataFileKind::Configuration
                                                      : DataFileKind::Station;
    if (areas.Contains(defs::RadioArea)) return DataFileKind::Radio;
    return std::nullopt;
}

// Reads exactly buffer.size() bytes; a file that ends first is a failure.
bool ReadBlock(platform::InFile& file, std::span<std::uint8_t> buffer) {
    std::size_t got = 0;
    return file.Read(buffer, got) == io::kOk && got == buffer.size();
}

// The identification, then the kind's areas one after the other.
bool WriteBody(platform::ReplacingFile& file, DataFileKind kind, const DataImage& image) {
    const std::string_view id = defs::IdentificationOf(kind);
    if (file.Write({reinterpret_cast<const std::uint8_t*>(id.data()), id.size()}) != io::kOk)
        return false;
    for (std::uint8_t area : defs::AreasOfDataFile(kind))
        if (file.Write(defs::AreaOfImage(image, area)) != io::kOk) return false;
    return true;
}

// The body of a load file of kind into read; false when the file ends first.
bool ReadBody(platform::InFile& file, DataFileKind kind, DataImage& read) {
    for (std::uint8_t area : defs::AreasOfDataFile(kind))
        if (!ReadBlock(file, defs::AreaOfImage(read, area))) return false;
    return true;
}

// The host path of a typed name, or what stops the operation at once: no
// name (99), or one that leaves the folder (number).
std::optional<std::string> PathFor(const WorkingFolder& folder, const std::string& name,
                                   std::uint16_t number, ui::ErrorReport& refusal) {
    if (name.empty()) {
        refusal = {file_result::kEmptyName, "no file name given"};
        return std::nullopt;
    }
    return folder.PathOf(name, number, refusal);
}

}  // namespace

bool FileExists(const WorkingFolder& folder, const std::string& name) {
    if (name.empty()) return false;
    ui::ErrorReport refusal;
    const std::optional<std::string> path = folder.PathOf(name, 0, refusal);
    if (!path) return false;
    platform::InFile file(folder.Ops());
    const bool opened = file.Open(*path, platform::Links::Refuse) == io::kOk;
    (void)file.Close();
    return opened;
}

ui::ErrorReport SaveRefusal(const WorkingFolder& folder, const std::string& name) {
    ui::ErrorReport refusal;
    const std::optional<std::string> path =
        PathFor(folder, name, file_result::kCannotCreate, refusal);
    if (!path) return refusal;
    FileFailure failure;
    if (platform::ReplacingFile::Check(*path, failure) != io::kOk)
        return folder.Report(file_result::kCannotCreate, name, failure);
    return {};
}

ui::ErrorReport SaveWhole(const WorkingFolder& folder, const std::string& name,
                          const std::function<bool(platform::ReplacingFile&)>& body) {
    ui::ErrorReport refusal;
    const std::optional<std::string> path =
        PathFor(folder, name, file_result::kCannotCreate, refusal);
    if (!path) return refusal;
    platform::ReplacingFile file(folder.Ops());
    if (file.Create(*path) != io::kOk)
        return folder.Report(file_result::kCannotCreate, name, file.Failure());
    if (!body(file)) {
        const FileFailure failure = file.Failure();
        file.Abandon();
        return folder.Report(file_result::kWriteFailed, name, failure);
    }
    if (file.Commit() != io::kOk)
        return folder.Report(file_result::kCloseFailed, name, file.Failure());
    return {};
}

ui::ErrorReport WriteSaveFile(const WorkingFolder& folder, const std::string& name,
                              defs::AreaSet areas, const DataImage& image) {
    const std::optional<DataFileKind> kind = SaveKind(name, areas);
    return SaveWhole(folder, name, [&](platform::ReplacingFile& file) {
        return !kind || WriteBody(file, *kind, image);
    });
}

ui::ErrorReport ReadLoadFile(const WorkingFolder& folder, const std::string& name, DataImage& image,
                             platform::Date today, DataFileKind* loaded) {
    ui::ErrorReport refusal;
    const std::optional<std::string> path =
        PathFor(folder, name, file_result::kCannotOpen, refusal);
    if (!path) return refusal;
    platform::InFile file(folder.Ops());
    if (file.Open(*path, platform::Links::Refuse) != io::kOk)
        return folder.Report(file_result::kCannotOpen, name, file.Failure());
    // The file is closed on every path; only after the body does a failed
    // close have a message of its own.
    auto ended = [&](std::uint16_t code, std::string_view what, bool close_counts) {
        const FileFailure failure = file.Failure();
        if (file.Close() != io::kOk && close_counts)
            return folder.Report(file_result::kLoadCloseFailed, name, file.Failure());
        return folder.Report(code, name, failure, what);
    };
    std::array<std::uint8_t, defs::kIdentificationSize> id{};
    if (!ReadBlock(file, id))
        return ended(file_result::kReadFailed, "too short for a data file", false);
    const std::string_view identification(reinterpret_cast<const char*>(id.data()), id.size());
    const auto kind = defs::KindOfIdentification(identification);
    if (!kind) {
        const std::string what =
            "not a data file, it starts \"" + std::string(identification) + "\"";
        return ended(file_result::kIncorrectVersion, what, false);
    }
    // The body goes to a copy, so a file that ends early changes nothing.
    DataImage read = image;
    if (!ReadBody(file, *kind, read))
        return ended(file_result::kReadFailed, "ends before its data", true);
    if (*kind == DataFileKind::Configuration) StampDate(read, today);
    image = read;
    if (loaded) *loaded = *kind;
    if (file.Close() != io::kOk)
        return folder.Report(file_result::kLoadCloseFailed, name, file.Failure());
    return {};
}

ui::ErrorReport MissingConfiguration(const WorkingFolder& folder, const std::string& name,
                                     const std::optional<std::string>& shipped,
                                     const std::string& looked_in) {
    ui::ErrorReport report{file_result::kCannotOpen, name + " is not in " + folder.Shown()};
    // The screen's characters, as the folder's are.
    report.More.push_back(shipped ? "copy the default: " + DecodeTextLine(*shipped, false)
                                  : "no default found (looked in " + looked_in + ")");
    return report;
}

void StampDate(DataImage& image, platform::Date today) {
    const int year = today.year;
    const int month = today.month;
    image.CustomerData[defs::kDateStampByte] = static_cast<std::uint8_t>(year / 10 % 10);
    image.CustomerData[defs::kDateStampByte + 1] = static_cast<std::uint8_t>(year % 10);
    image.CustomerData[defs::kDateStampByte + 2] = static_cast<std::uint8_t>(month / 10 % 10);
    image.CustomerData[defs::kDateStampByte + 3] = static_cast<std::uint8_t>(month % 10);
}

}  // namespace etacs::data
