#pragma once
// The application object: the telephone link, the handset display image,
// the link transactions, the menus, the field editor and the data image in
// one object, and the main loop that dispatches the user's choices.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/DataImage.h"
#include "data/FileNamePrompt.h"
#include "editor/FieldEditor.h"
#include "ui/DialogWindows.h"

namespace etacs::app {

class ServiceApp : public editor::FieldEditor {
public:
    // Pre: the display, the dialogs and SystemInput outlive the object.
    ServiceApp(serial::UartDriver& driver, ui::Display& display, ui::DialogWindows& dialogs);

    // Loads the definition files, opens the port, loads the configuration
    // and runs the main loop until the exit entry is chosen. False when a
    // definition file could not be loaded; DefinitionFailure() says which.
    bool Run();
    const std::string& DefinitionFailure() const { return definition_failure_; }

    // The editor on its first page, without running the menu bar.
    void ResetChoice();
    void ShowAbout();
    // Any key or any mouse button, the telephone's display kept applied.
    void WaitForAnyKey();
    // One of allowed (upper case, compared with a-z upper-cased), or a
    // click on one of the zones; 0 when a menu shortcut ended the wait.
    std::uint8_t AskKey(std::string_view allowed, const ui::HotZoneList& zones);
    void ShowError(std::uint16_t number);
    void SelectComPort();
    // One pass of the main loop's dispatch on CurrentMenu and CurrentItem.
    void Dispatch();

    // Data files, in the working folder; the results are message numbers.
    data::FileNameAnswer AskFileName(data::FileKind kind, bool for_load);
    bool FileExists(const std::string& name);
    std::uint16_t WriteSaveFile(const std::string& name, data::AreaSet areas);
    std::uint16_t ReadLoadFile(const std::string& name);
    // [CustomerArea]: customer and country data; [RadioArea]: radio parameters.
    void SaveDataFile(data::AreaSet areas);
    void LoadDataFile();
    // "File already exists!": true only when answered yes.
    bool ConfirmOverwrite();

    data::DataImage Image;
    ui::DialogWindows* Dialogs = nullptr;
    bool MenuPending = false;

private:
    bool LoadDefinitions();
    void OpenStartPort();
    void DispatchTelephone();

    ui::DialogWindows& dialogs_;
    platform::Pc& pc_;
    std::string definition_failure_;
};

// Where a definition file is found: the current folder, then beside the
// program, then the installed data folder. The first candidate when none
// has it, so the error names the file as asked for.
std::string FindDefinitionFile(const std::string& name);

}  // namespace etacs::app
