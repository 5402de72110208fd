#pragma once
// What the fuzz targets of the menus and the editor share: a way to report
// a broken invariant, the input written where a loader can open it, and a
// PC in virtual time with the display and input started.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Pc.h"
#include "ui/Display.h"
#include "ui/Input.h"

namespace etacs::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// One file per process, rewritten for every input.
inline std::string WriteInput(const char* extension, const std::uint8_t* data, std::size_t size) {
    const std::string path = "/tmp/etacs_fuzz_" + std::to_string(getpid()) + extension;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write the input file");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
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
