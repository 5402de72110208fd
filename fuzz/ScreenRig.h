#pragma once
// What the fuzz targets of the menus and the editor share: a way to report
// a broken invariant, the input where a loader can open it, and a PC in
// virtual time with the display and input started.

#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "Invariant.h"
#include "platform/Pc.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::fuzz {

// The input where a loader can open it by name: a file in memory, made once
// and rewritten for every input. A file on disk made the disk the slowest
// part of the targets.
inline const std::string& WriteInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = memfd_create("etacs-fuzz-input", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0) Fail("cannot make the input file");
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) Fail("cannot write the input file");
        done += static_cast<std::size_t>(n);
    }
    return path;
}

// Pre: whatever uses the rig is gone before it (its exit steps run here).
struct ScreenRig {
    ScreenRig() {
        display.StartUp(pc.Exits(), {});
        ui::StartInput(pc);
    }
    ~ScreenRig() { pc.Exits().Run(); }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;

    platform::VirtualClock clock{0};
    platform::HeadlessPresenter presenter;
    platform::Pc pc{presenter, clock, platform::CommandLine{}};
    ui::Display display{pc.Screen()};
};

}  // namespace etacs::fuzz
