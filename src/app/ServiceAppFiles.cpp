// The application's questions and data files: the prompt for a name, the
// yes/no questions, and saving and loading the data image.

#include "app/Globals.h"
#include "app/ServiceApp.h"
#include "data/DataFiles.h"

namespace etacs::app {

namespace {
constexpr char kYesNo[] = {27, 'N', 'Y', '\0'};
}  // namespace

data::FileNameAnswer ServiceApp::AskFileName(data::FileKind kind, bool for_load) {
    data::FileNamePrompt prompt(pc_, dialogs_, *Input, *this);
    return prompt.Ask(DefaultFileNames, kind, for_load);
}

bool ServiceApp::FileExists(const std::string& name) {
    return data::FileExists(pc_.Files(), name);
}

std::uint16_t ServiceApp::WriteSaveFile(const std::string& name, data::AreaSet areas) {
    return data::WriteSaveFile(pc_.Files(), name, areas, Image);
}

std::uint16_t ServiceApp::ReadLoadFile(const std::string& name) {
    data::DataFileKind kind{};
    const std::uint16_t code =
        data::ReadLoadFile(pc_.Files(), name, Image, pc_.Time().Today(), &kind);
    if (code == 0)
        MarkUnchanged(kind == data::DataFileKind::Radio
                          ? data::AreaSet{data::RadioArea}
                          : data::AreaSet{data::CustomerArea, data::CountryArea});
    return code;
}

bool ServiceApp::AnsweredYes(const std::function<void()>& open_box,
                             const std::function<void()>& close_box) {
    ui::HotZoneList zones;
    dialogs_.AddYesNoZones(zones, true);
    open_box();
    std::uint8_t answer = 0;
    {
        const ui::PointerShown pointer(Input);
        answer = AskKey(kYesNo, zones);
    }
    close_box();
    zones.Done();
    return answer == 'Y';
}

bool ServiceApp::ConfirmOverwrite() {
    return AnsweredYes([this] { dialogs_.OpenOverwriteBox(); },
                       [this] { dialogs_.CloseOverwriteBox(); });
}

bool ServiceApp::Confirm(const std::string& message) {
    return AnsweredYes([&] { dialogs_.OpenConfirmBox(message); },
                       [this] { dialogs_.CloseConfirmBox(); });
}

void ServiceApp::SaveDataFile(data::AreaSet areas) {
    const data::FileKind kind =
        areas.Contains(data::RadioArea) ? data::FileKind::RadioSave : data::FileKind::StationSave;
    const data::FileNameAnswer answer = AskFileName(kind, false);
    if (!answer.Accepted) return;
    // An empty name is no file to ask about: it goes straight to its
    // error.
    if (FileExists(answer.Name) && !ConfirmOverwrite()) return;
    if (const std::uint16_t code = WriteSaveFile(answer.Name, areas); code != 0) {
        ShowError(code);
    } else {
        // A customer-data file holds the country records too.
        MarkUnchanged(areas.Contains(data::CustomerArea)
                          ? data::AreaSet{data::CustomerArea, data::CountryArea}
                          : areas);
    }
}

void ServiceApp::LoadDataFile() {
    const data::FileNameAnswer answer = AskFileName(data::FileKind::ConfigurationLoad, true);
    if (!answer.Accepted) return;
    if (const std::uint16_t code = ReadLoadFile(answer.Name); code != 0) ShowError(code);
}

}  // namespace etacs::app
