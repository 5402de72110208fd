#include "platform/SerialPortList.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace etacs::platform {

namespace fs = std::filesystem;

namespace {

// ttyUSB2 before ttyUSB10.
bool NaturalLess(const std::string& a, const std::string& b) {
    const std::size_t da = a.find_first_of("0123456789");
    const std::size_t db = b.find_first_of("0123456789");
    if (da == std::string::npos || db == std::string::npos || a.substr(0, da) != b.substr(0, db))
        return a < b;
    // The numbers compared as numbers, however long: first by length.
    const std::string na = a.substr(da), nb = b.substr(db);
    return na.size() != nb.size() ? na.size() < nb.size() : na < nb;
}

std::vector<std::string> NamesWithPrefix(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
            std::isdigit(static_cast<unsigned char>(name[prefix.size()])))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    return names;
}

// The kernel lists every possible ttyS; only those with a UART behind them
// have a type other than 0 ("unknown").
bool UartPresent(const fs::path& root, const std::string& name) {
    std::ifstream type(root / "sys/class/tty" / name / "type");
    int value = 0;
    return type >> value && value != 0;
}

bool UserInGroup(gid_t gid) {
    if (getegid() == gid) return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0) return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}

}  // namespace

std::string AccessProblem(const std::string& path) {
    if (access(path.c_str(), R_OK | W_OK) == 0) return {};
    const int err = errno;
    if (err != EACCES) return std::strerror(err);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return "permission denied";
    const group* g = getgrgid(st.st_gid);
    const std::string group = g ? g->gr_name : std::to_string(st.st_gid);
    if ((st.st_mode & S_IRWXG) == (S_IRGRP | S_IWGRP) && !UserInGroup(st.st_gid))
        return "permission denied: not in the " + group + " group (sudo adduser $USER " + group +
               ", then log in again)";
    return "permission denied (owner " + std::to_string(st.st_uid) + ", group " + group + ")";
}

std::vector<SerialPortEntry> ListSerialPorts(
    const std::string& root, const std::function<std::string(const std::string&)>& problem) {
    const fs::path base(root);
    std::vector<SerialPortEntry> out;
    auto add = [&](const std::string& path, const std::string& target) {
        out.push_back({path, target, problem((base / path.substr(1)).string())});
    };
    std::error_code ec;
    std::vector<std::string> stable;
    for (const auto& e : fs::directory_iterator(base / "dev/serial/by-id", ec))
        stable.push_back(e.path().filename().string());
    std::sort(stable.begin(), stable.end());
    for (const std::string& name : stable) {
        const fs::path link = base / "dev/serial/by-id" / name;
        const fs::path to = fs::read_symlink(link, ec);
        // Where it points, as a name under /dev, without following it.
        const std::string target =
            ec ? std::string()
               : "/dev/" + (link.parent_path() / to).lexically_normal().filename().string();
        add("/dev/serial/by-id/" + name, target);
    }
    for (const char* prefix : {"ttyUSB", "ttyACM"})
        for (const std::string& name : NamesWithPrefix(base / "dev", prefix))
            add("/dev/" + name, "");
    for (const std::string& name : NamesWithPrefix(base / "dev", "ttyS"))
        if (UartPresent(base, name)) add("/dev/" + name, "");
    return out;
}

std::string FormatSerialPorts(const std::vector<SerialPortEntry>& entries) {
    if (entries.empty()) return "no serial devices found\n";
    std::string out;
    for (const SerialPortEntry& e : entries) {
        out += e.path;
        if (!e.target.empty()) out += " -> " + e.target;
        out += e.why_not.empty() ? ": usable\n" : ": not usable: " + e.why_not + "\n";
    }
    return out;
}

}  // namespace etacs::platform
