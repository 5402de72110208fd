#include "ServiceRig.h"

#include <string_view>

#include "app/Globals.h"
#include "menu/MenuBar.h"
#include "platform/Chars.h"
#include "serial/AsyncStatus.h"
#include "ui/Input.h"

namespace etacs::support {

ServiceRig::ServiceRig(platform::Clock& clock, platform::SerialLine& line)
    : com1_(clock, line), pc_(com1_.Machine()), display_(pc_.Screen()) {
    pc_.AddSource(*this);
    display_.StartUp(pc_.Exits(), {.NoGrow = true});
    ui::StartInput(pc_);
    menu::StartMenuColors(false);
    serial::AsyncStatus = 0;
    // As after the start, which the rig leaves out: its first file-name
    // prompt, which loads the configuration unasked, has been.
    app::ResetGlobals();
    app::DefaultFileNames.FirstNamePrompt = 0;
    driver_ = std::make_unique<serial::UartDriver>(pc_);
    dialogs_ = std::make_unique<ui::DialogWindows>(display_);
    app_ = std::make_unique<app::ServiceApp>(*driver_, display_, *dialogs_);
    opened_ = app_->OpenPort(1, 600);
}

ServiceRig::~ServiceRig() {
    app_.reset();
    dialogs_.reset();
    driver_.reset();
    pc_.RemoveSource(*this);
    pc_.Exits().Run();
}

std::string ServiceRig::ScreenText() {
    std::string text;
    for (int row = 0; row < platform::kRows; ++row) {
        for (int col = 0; col < platform::kColumns; ++col)
            text.push_back(static_cast<char>(pc_.Screen().GetCell(col, row).ch));
        text.push_back('\n');
    }
    return text;
}

bool ServiceRig::Service(std::int64_t now_us) {
    if (now_us < next_look_us_) return false;
    next_look_us_ = now_us + kLookEveryUs;
    const std::string screen = ScreenText();
    const auto shows = [&screen](std::string_view text) {
        return screen.find(text) != std::string::npos;
    };
    // Until the wait takes it: a wait drops the keys it finds when it begins.
    if (pc_.Keys().KeyPressed()) return false;
    // A key pushed before the box's wait began is dropped by it and pushed
    // again: the box is kept once.
    const auto answer = [&](std::uint8_t key) {
        if (answered_.empty() || answered_.back() != screen) answered_.push_back(screen);
        pc_.Keys().Push(key);
    };
    if (shows(" ERROR ")) {
        saw_error_ = true;
        answer(' ');
    } else if (shows(" DIFFERENCES ")) {
        // A compare that found differences lists them before it returns.
        answer(platform::chars::kEsc);
    } else if (shows("Press Any Key")) {
        answer(' ');
    } else if (shows("(Y/N) ?")) {
        // "Are you sure (Y/N) ?", "overwrite it (Y/N) ?"
        pc_.Keys().Push('y');
    } else if (shows("Name for ")) {
        pc_.Keys().Push(platform::chars::kEnter);
    }
    return false;
}

}  // namespace etacs::support
