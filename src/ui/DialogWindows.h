#pragma once
// The eleven fixed dialog windows, by index. They live for the whole run;
// their titles stay upper-cased, and with monochrome colours their colours
// stay monochrome, after the first opening.

#include <array>
#include <cstddef>

#include "ui/FrameWindow.h"

namespace etacs::ui {

enum class Dialog : std::size_t {
    ReadProgress = 0,
    WriteProgress = 1,
    ShortNumberProgress = 2,
    CompareProgress = 3,
    FileExists = 4,
    Confirm = 5,
    Information = 6,  // the caller sets the title before each opening
    Error = 7,
    ComPortChoice = 8,
    FileName = 9,
    Handset = 10,
};

class DialogWindows {
public:
    static constexpr std::size_t kCount = 11;

    DialogWindows() { Init(); }
    // Fills the records with their fixed geometry, titles and colours.
    void Init();

    FrameWindow& operator[](Dialog d) { return windows_[static_cast<std::size_t>(d)]; }
    FrameWindow& operator[](std::size_t i) { return windows_[i]; }
    const FrameWindow& operator[](std::size_t i) const { return windows_[i]; }

private:
    std::array<FrameWindow, kCount> windows_{};
};

}  // namespace etacs::ui
