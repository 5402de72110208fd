#include "platform/TerminalInUse.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace etacs::platform {

namespace {

// A device number as the kernel writes it in /proc/<pid>/stat (tty_nr) and
// answers TIOCGDEV: minor's low byte, major, then minor's high bits.
unsigned EncodeDevice(dev_t device) {
    const unsigned major_number = major(device);
    const unsigned minor_number = minor(device);
    return (minor_number & 0xffU) | (major_number << 8) | ((minor_number & ~0xffU) << 12);
}

// The terminal behind fd: an alias (/dev/tty, /dev/console, /dev/tty0) is
// followed to the terminal it stands for, which is what a session has.
unsigned TerminalDevice(int fd) {
    unsigned device = 0;
    if (ioctl(fd, TIOCGDEV, &device) == 0) return device;
    struct stat st {};
    return fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) ? EncodeDevice(st.st_rdev) : 0;
}

// The controlling terminal of the process whose stat file this is (0 for
// none), or nothing when the process has gone meanwhile.
std::optional<unsigned> ControllingTerminal(const std::string& stat_path) {
    const int fd = ::open(stat_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // The command name is at most 16 bytes: tty_nr is well inside this.
    char text[512];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    // The name may hold spaces and parentheses; the fields after it are
    // state, parent, group, session and tty_nr.
    const char* after_name = std::strrchr(text, ')');
    int tty_nr = 0;
    if (after_name == nullptr || std::sscanf(after_name + 1, " %*c %*d %*d %*d %d", &tty_nr) != 1)
        return std::nullopt;
    return static_cast<unsigned>(tty_nr);
}

bool AllDigits(const char* name) {
    if (*name == '\0') return false;
    for (; *name != '\0'; ++name)
        if (std::isdigit(static_cast<unsigned char>(*name)) == 0) return false;
    return true;
}

// Whether any process has device as its controlling terminal. Processes
// hidden from this user (hidepid) belong to terminals it could not open.
bool SomeSessionHas(unsigned device) {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(proc)) {
        if (!AllDigits(entry->d_name)) continue;
        if (ControllingTerminal(std::string("/proc/") + entry->d_name + "/stat") == device) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

}  // namespace

TerminalUse TerminalUseOf(int fd) {
    const unsigned device = TerminalDevice(fd);
    // Only the caller's own controlling terminal answers this.
    pid_t session = 0;
    if (ioctl(fd, TIOCGSID, &session) == 0)
        return session == getsid(0) ? TerminalUse::Own : TerminalUse::OtherSession;
    if (device == 0) return TerminalUse::Free;
    // The terminal the program draws on, also when it is not the controlling
    // one (a program started by setsid).
    for (const int std_fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (isatty(std_fd) != 0 && TerminalDevice(std_fd) == device) return TerminalUse::Own;
    }
    return SomeSessionHas(device) ? TerminalUse::OtherSession : TerminalUse::Free;
}

}  // namespace etacs::platform
