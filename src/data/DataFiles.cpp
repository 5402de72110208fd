#include "data/DataFiles.h"

#include <array>
#include <span>
#include <string_view>

#include "data/DataFileFormat.h"
#include "platform/Cp437.h"
#include "platform/DosFile.h"
#include "platform/ReplacingFile.h"

namespace etacs::data {

namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads exactly buffer.size() bytes; a file that ends first is a failure.
bool ReadBlock(platform::InFile& file, std::span<std::uint8_t> buffer) {
    std::size_t got = 0;
    return file.Read(buffer, got) == platform::io::kOk && got == buffer.size();
}

std::uint16_t WriteBody(platform::ReplacingFile& file, const std::string& name, AreaSet areas,
                        const DataImage& image) {
    auto ok = [](int result) { return result == platform::io::kOk; };
    if (areas.Contains(CustomerArea)) {
        const bool configuration = name.find(".CNF") != std::string::npos;
        if (!ok(file.Write(Bytes(configuration ? kConfigurationId : kStationId))) ||
            !ok(file.Write(image.CustomerData)))
            return file_result::kWriteFailed;
        for (const auto& record : image.CountryData)
            if (!ok(file.Write(record))) return file_result::kWriteFailed;
    } else if (areas.Contains(RadioArea)) {
        if (!ok(file.Write(Bytes(kRadioId))) || !ok(file.Write(image.RadioParameters)))
            return file_result::kWriteFailed;
    }
    return file_result::kOk;
}

}  // namespace

std::string HostFileName(const std::string& cp437_name) {
    std::string out;
    for (char c : cp437_name) {
        const auto byte = static_cast<std::uint8_t>(c);
        // Below 0x80 the bytes are the name's own, '/' included.
        if (byte < 0x80)
            out.push_back(c);
        else
            AppendUtf8(out, platform::Cp437ToUnicode(byte));
    }
    return out;
}

bool FileExists(platform::FileOps& ops, const std::string& name) {
    if (name.empty()) return false;
    platform::InFile file(ops);
    const bool opened = file.Open(HostFileName(name)) == platform::io::kOk;
    (void)file.Close();
    return opened;
}

std::uint16_t WriteSaveFile(platform::FileOps& ops, const std::string& name, AreaSet areas,
                            const DataImage& image) {
    if (name.empty()) return file_result::kEmptyName;
    platform::ReplacingFile file(ops);
    if (file.Create(HostFileName(name)) != platform::io::kOk) return file_result::kCannotCreate;
    if (const std::uint16_t written = WriteBody(file, name, areas, image); written != 0) {
        file.Abandon();
        return written;
    }
    return file.Commit() == platform::io::kOk ? file_result::kOk : file_result::kCloseFailed;
}

std::uint16_t ReadLoadFile(platform::FileOps& ops, const std::string& name, DataImage& image,
                           platform::Date today, DataFileKind* loaded) {
    if (name.empty()) return file_result::kEmptyName;
    platform::InFile file(ops);
    if (file.Open(HostFileName(name)) != platform::io::kOk) return file_result::kCannotOpen;
    std::array<std::uint8_t, kIdentificationSize> id{};
    if (!ReadBlock(file, id)) {
        (void)file.Close();
        return file_result::kReadFailed;
    }
    const auto kind =
        KindOfIdentification(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
    if (!kind) {
        (void)file.Close();
        return file_result::kIncorrectVersion;
    }
    // The body goes to a copy, so a file that ends early changes nothing.
    DataImage read = image;
    bool complete = true;
    if (*kind == DataFileKind::Radio) {
        complete = ReadBlock(file, read.RadioParameters);
    } else {
        complete = ReadBlock(file, read.CustomerData);
        for (auto& record : read.CountryData) complete = complete && ReadBlock(file, record);
    }
    if (!complete) {
        return file.Close() == platform::io::kOk ? file_result::kReadFailed
                                                 : file_result::kLoadCloseFailed;
    }
    if (*kind == DataFileKind::Configuration) StampDate(read, today);
    image = read;
    if (loaded) *loaded = *kind;
    return file.Close() == platform::io::kOk ? file_result::kOk : file_result::kLoadCloseFailed;
}

void StampDate(DataImage& image, platform::Date today) {
    const int year = today.year;
    const int month = today.month;
    image.CustomerData[kDateStampByte] = static_cast<std::uint8_t>(year / 10 % 10);
    image.CustomerData[kDateStampByte + 1] = static_cast<std::uint8_t>(year % 10);
    image.CustomerData[kDateStampByte + 2] = static_cast<std::uint8_t>(month / 10 % 10);
    image.CustomerData[kDateStampByte + 3] = static_cast<std::uint8_t>(month % 10);
}

}  // namespace etacs::data
