#pragma once
// The eleven fixed dialog windows, by index. They live for the whole run;
// their titles stay upper-cased, and with monochrome colours their colours
// stay monochrome, after the first opening.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ui/FrameWindow.h"
#include "ui/HotZone.h"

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

class Display;

class DialogWindows {
public:
    static constexpr std::size_t kCount = 11;

    // Pre: display outlives the dialogs.
    explicit DialogWindows(Display& display) : display_(display) { Init(); }
    // Fills the records with their fixed geometry, titles and colours.
    void Init();

    // Progress boxes: the cursor waits behind "Please wait... ".
    void OpenReadingBox();
    void CloseReadingBox() { Close(Dialog::ReadProgress); }
    void OpenWritingBox();
    void CloseWritingBox() { Close(Dialog::WriteProgress); }
    void OpenShortNumbersBox(bool clearing);
    void CloseShortNumbersBox() { Close(Dialog::ShortNumberProgress); }
    void OpenCompareBox();
    void CloseCompareBox() { Close(Dialog::CompareProgress); }
    // Yes/No questions: the cursor waits behind the question.
    void OpenOverwriteBox();
    void CloseOverwriteBox() { Close(Dialog::FileExists); }
    void OpenConfirmBox(const std::string& message);
    void CloseConfirmBox() { Close(Dialog::Confirm); }
    // The title is kept, upper-cased; the caller writes the lines.
    void OpenAboutBox(const std::string& title);
    void CloseAboutBox() { Close(Dialog::Information); }
    void OpenComPortBox();
    void CloseComPortBox() { Close(Dialog::ComPortChoice); }
    // Only the frame: the prompt draws its own lines.
    void OpenFileNameBox() { Open(Dialog::FileName); }
    void CloseFileNameBox() { Close(Dialog::FileName); }
    // The picture of the telephone's display and keypad; the display rows
    // stay empty for the painter.
    void OpenHandsetBox();
    void CloseHandsetBox() { Close(Dialog::Handset); }
    // The numbered message's lines; an unknown number leaves it empty.
    void OpenErrorBox(std::int16_t number);
    void CloseErrorBox() { Close(Dialog::Error); }

    // Click zones of the buttons, in absolute screen cells.
    void AddYesNoZones(HotZoneList& zones, bool create) const;
    void AddComPortZones(HotZoneList& zones, bool create) const;
    void AddFileNameZones(HotZoneList& zones, bool create) const;
    // The seventeen keys of the keypad, SEND first and '#' last.
    void AddHandsetZones(HotZoneList& zones, bool create) const;

    FrameWindow& operator[](Dialog d) { return windows_[static_cast<std::size_t>(d)]; }
    FrameWindow& operator[](std::size_t i) { return windows_[i]; }
    const FrameWindow& operator[](std::size_t i) const { return windows_[i]; }

private:
    void Open(Dialog d);
    void Close(Dialog d);
    // Text at column 1 of interior rows 1, 2, ...; empty lines skipped.
    void WriteRows(std::initializer_list<const char*> rows);
    void WriteAt(int column, int row, const std::string& text);
    void DrawYesNoButtons();

    Display& display_;
    std::array<FrameWindow, kCount> windows_{};
};

}  // namespace etacs::ui
