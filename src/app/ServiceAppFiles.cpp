// The application's questions and data files: the prompt for a name, the
// yes/no questions, and saving and loading the data image.

#include <strings.h>

#include "app/Globals.h"
#include "app/ServiceApp.h"
#include "data/DataFiles.h"
#include "platform/DataFolders.h"

namespace etacs::app {

namespace {
constexpr char kYesNo[] = {27, 'N', 'Y', '\0'};
}  // namespace

ui::FileNameAnswer ServiceApp::AskFileName(ui::FileKind kind, bool for_load) {
    if (Batch) return {true, Batch->File};
    ui::FileNamePrompt prompt(pc_, dialogs_, *Input, DrainStep());
    return prompt.Ask(DefaultFileNames, kind, for_load);
}

bool ServiceApp::FileExists(const std::string& name) {
    return data::FileExists(Folder(), name);
}

ui::ErrorReport ServiceApp::WriteSaveFile(const std::string& name, defs::AreaSet areas) {
    return data::WriteSaveFile(Folder(), name, areas, Image);
}

ui::ErrorReport ServiceApp::ReadLoadFile(const std::string& name, defs::DataImage& into,
                                         defs::AreaSet& areas) {
    defs::DataFileKind kind{};
    const ui::ErrorReport failure =
        data::ReadLoadFile(Folder(), name, into, pc_.Time().Today(), &kind);
    areas = kind == defs::DataFileKind::Radio
                ? defs::AreaSet{defs::RadioArea}
                : defs::AreaSet{defs::CustomerArea, defs::CountryArea};
    return failure;
}

bool ServiceApp::AnsweredYes(const std::function<void()>& open_box,
                             const std::function<void()>& close_box) {
    // The command that started the run was the answer.
    if (Batch) return true;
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

void ServiceApp::SaveDataFile(defs::AreaSet areas) {
    const ui::FileKind kind =
        areas.Contains(defs::RadioArea) ? ui::FileKind::RadioSave : ui::FileKind::StationSave;
    const ui::FileNameAnswer answer = AskFileName(kind, false);
    if (!answer.Accepted) return;
    // A name no save may take (none at all, one that leaves the working
    // folder, a file that may not be replaced) is no file to ask about: it
    // goes straight to its error.
    if (const ui::ErrorReport refusal = data::SaveRefusal(Folder(), answer.Name)) {
        ShowError(refusal);
        return;
    }
    if (FileExists(answer.Name) && !ConfirmOverwrite()) return;
    if (const ui::ErrorReport failure = WriteSaveFile(answer.Name, areas)) {
        ShowError(failure);
    } else {
        // A customer-data file holds the country records too.
        MarkUnchanged(areas.Contains(defs::CustomerArea)
                          ? defs::AreaSet{defs::CustomerArea, defs::CountryArea}
                          : areas);
        NoteFile("saved", answer.Name);
    }
}

// The file is read into a copy first: which areas it replaces is known only
// from its identification, and only those are asked about. A file that is
// refused asks nothing, as it changes nothing.
std::optional<defs::AreaSet> ServiceApp::LoadDataFile() {
    const ui::FileNameAnswer answer = AskFileName(ui::FileKind::ConfigurationLoad, true);
    if (!answer.Accepted) return std::nullopt;
    defs::DataImage loaded = Image;
    defs::AreaSet areas;
    if (ui::ErrorReport failure = ReadLoadFile(answer.Name, loaded, areas)) {
        // A job folder begun without its configuration: where to get one.
        if (failure.Number == data::file_result::kCannotOpen &&
            strcasecmp(answer.Name.c_str(), data::kConfigurationFile) == 0 &&
            !Folder().Holds(answer.Name)) {
            failure = data::MissingConfiguration(
                Folder(), answer.Name, FindDefinitionFile(data::kConfigurationFile),
                platform::FolderList(platform::InstalledDataFolders()));
        }
        ShowError(failure);
        return std::nullopt;
    }
    if (!MayReplace(areas)) return std::nullopt;
    CopyAreas(loaded, areas, Image);
    MarkUnchanged(areas);
    NoteFile("loaded", answer.Name);
    return areas;
}

}  // namespace etacs::app
