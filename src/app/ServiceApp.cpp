#include "app/ServiceApp.h"

#include "app/Globals.h"
#include "editor/Binding.h"
#include "platform/DosFile.h"
#include "ui/ErrorMessages.h"
#include "ui/Switches.h"

namespace etacs::app {

namespace {
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kEsc = 27;
constexpr const char* kMenuFile = "TYPEQ7R2.MNU";
constexpr const char* kEditorFile = "TYPEQ7R2.EDT";

std::uint8_t AsciiUpper(std::uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 'a' + 'A') : c;
}

std::string IoReason(std::uint16_t result) {
    switch (result) {
    case platform::io::kFileNotFound:
        return "file not found";
    case platform::io::kPathNotFound:
        return "path not found";
    case platform::io::kAccessDenied:
        return "access denied";
    case platform::io::kReadPastEnd:
        return "its last record is cut short";
    default:
        return "I/O error " + std::to_string(result);
    }
}
}  // namespace

std::string FindDefinitionFile(const std::string& name) {
    const std::string candidates[] = {name, platform::ProgramFolder() + name,
                                      std::string(ETACS_DATA_DIR) + "/" + name};
    for (const std::string& c : candidates)
        if (platform::FileReadable(c)) return c;
    return name;
}

ServiceApp::ServiceApp(serial::UartDriver& driver, ui::Display& display, ui::DialogWindows& dialogs)
    : FieldEditor(driver, display), dialogs_(dialogs), pc_(driver.Machine()) {}

bool ServiceApp::LoadDefinitions() {
    const std::string menu = FindDefinitionFile(kMenuFile);
    if (const std::uint16_t r = LoadMenuFile(menu); r != 0) {
        definition_failure_ = menu + ": " + IoReason(r);
        return false;
    }
    const std::string edit = FindDefinitionFile(kEditorFile);
    if (const std::uint16_t r = LoadEditorFile(edit); r != 0) {
        definition_failure_ = edit + ": " + IoReason(r);
        return false;
    }
    return true;
}

void ServiceApp::OpenStartPort() {
    const platform::CommandLine& args = pc_.Args();
    const bool com1 = ui::SwitchPresent(args, "/COM1") || ui::SwitchPresent(args, "/C1");
    const bool com2 = ui::SwitchPresent(args, "/COM2") || ui::SwitchPresent(args, "/C2");
    if (!com1 && !com2) {
        SelectComPort();
        return;
    }
    if (!OpenPort(com1 ? 1 : 2, 600)) ShowError(ui::error::kPortNotOpened);
}

bool ServiceApp::Run() {
    Dialogs = &dialogs_;
    MenuPending = false;
    pc_.Screen().GotoXY(1, 1);
    Input->HideTextCursor();
    if (!LoadDefinitions()) {
        Input->ShowTextCursor();
        return false;
    }
    editor::BindEditorFields(*this, Image);
    Input->ShowTextCursor();
    DrawMenuBar();
    OpenStartPort();
    // The first prompt of the run answers the configuration's name unseen.
    LoadDataFile();
    ResetChoice();
    do {
        if (MenuPending || CurrentItem == 0) {
            if (CurrentItem == 0) CurrentItem = 1;
            RunMenu();
        }
        Dispatch();
    } while (!(CurrentMenu == 2 && CurrentItem == 10));
    return true;
}

void ServiceApp::ResetChoice() {
    MenuPending = false;
    CurrentMenu = 3;
    CurrentItem = 1;
}

void ServiceApp::Dispatch() {
    switch (CurrentMenu) {
    case 1:
        ShowAbout();
        ResetChoice();
        break;
    case 2:
        DispatchTelephone();
        break;
    case 3:
        RunEditor();
        MenuPending = CurrentMenu == 3;
        break;
    case 4:
        switch (CurrentItem) {
        case 1:
            SaveShortNumbers();
            break;
        case 2:
            WriteShortNumbers(false);
            break;
        case 3:
            WriteShortNumbers(true);
            break;
        default:
            break;
        }
        // Also after the exit entry's shortcut: here it only cancels a question.
        ResetChoice();
        break;
    case 5:
        if (CurrentItem == 1) {
            SelectComPort();
        } else if (CurrentItem == 2) {
            if (TestMode) RunHandsetWindow();
        }
        ResetChoice();
        break;
    default:
        // A menu the file should not have gets the editor rather than the
        // same choice again.
        ResetChoice();
        break;
    }
}

void ServiceApp::DispatchTelephone() {
    switch (CurrentItem) {
    case 1:
        ReadTelephone({data::CustomerArea, data::CountryArea});
        break;
    case 2:
        ProgramTelephone({data::CustomerArea, data::CountryArea});
        break;
    case 3:
        if (TestMode) ProgramTelephone({data::RadioArea});
        break;
    case 4:
        CompareWithTelephone({data::CustomerArea, data::CountryArea});
        break;
    case 5:
        ShowEsn();
        break;
    case 6:
        if (TestMode) ReadTelephone({data::RadioArea});
        break;
    case 7:
        SaveDataFile({data::CustomerArea});
        break;
    case 8:
        LoadDataFile();
        break;
    case 9:
        if (TestMode) SaveDataFile({data::RadioArea});
        break;
    default:
        break;
    }
    // The exit entry ends the loop, also when its shortcut ended a question.
    if (CurrentItem == 10) return;
    ResetChoice();
}

void ServiceApp::ShowAbout() {
    static constexpr const char* kLines[] = {
        "   S E R V I C E   P R O G R A M   ", "               f o r               ",
        "E T A C S   H A N D S E T   Q 7 R 2", "                                   ",
        "    (c) 2026 etacs-service team    ", "         etacs-service team        ",
    };
    dialogs_.OpenAboutBox(" ABOUT ");
    platform::Console& screen = pc_.Screen();
    for (const char* line : kLines) {
        screen.Write(line);
        screen.Write("\r\n");
    }
    screen.Write(" Press any key ... ");
    Input->ShowMousePointer();
    WaitForAnyKey();
    Input->HideMousePointer();
    dialogs_.CloseAboutBox();
}

void ServiceApp::WaitForAnyKey() {
    while (pc_.KeyPressed()) pc_.ReadKey();
    ui::FreshInput input(*Input);
    while (!pc_.KeyPressed() && !input.ButtonDown()) Drain();
    while (pc_.KeyPressed()) pc_.ReadKey();
}

std::uint8_t ServiceApp::AskKey(std::string_view allowed, const ui::HotZoneList& zones) {
    while (pc_.KeyPressed()) pc_.ReadKey();
    std::uint8_t ch = ui::kNothing;
    std::uint8_t scan = ui::kNothing;
    auto is_allowed = [&] {
        return scan == 0 &&
               allowed.find(static_cast<char>(AsciiUpper(ch))) != std::string_view::npos;
    };
    ui::FreshInput input(*Input);
    for (;;) {
        while (!input.Poll(ch, scan, zones)) Drain();
        if (is_allowed()) break;
        if (HandleMenuKey(ch, scan, false)) break;
    }
    return is_allowed() ? AsciiUpper(ch) : 0;
}

void ServiceApp::ShowError(std::uint16_t number) {
    Input->HideTextCursor();
    dialogs_.OpenErrorBox(static_cast<std::int16_t>(number));
    Input->ShowMousePointer();
    pc_.Screen().Write(kBell);
    WaitForAnyKey();
    Input->HideMousePointer();
    dialogs_.CloseErrorBox();
    Input->ShowTextCursor();
}

void ServiceApp::SelectComPort() {
    ui::HotZoneList zones;
    dialogs_.AddComPortZones(zones, true);
    Input->HideTextCursor();
    dialogs_.OpenComPortBox();
    Input->ShowMousePointer();
    static constexpr char kChoices[] = {static_cast<char>(kEsc), '1', '2', '\0'};
    const std::uint8_t answer = AskKey(kChoices, zones);
    Input->HideMousePointer();
    dialogs_.CloseComPortBox();
    Input->ShowTextCursor();
    if (answer == '1' || answer == '2') {
        if (!OpenPort(answer == '1' ? 1 : 2, 600)) ShowError(ui::error::kPortNotOpened);
    }
    zones.Done();
}

}  // namespace etacs::app
