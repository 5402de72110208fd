#include "ServiceRig.h"

#include <string_view>

#include "menu/MenuBar.h"
#include "serial/AsyncStatus.h"
#include "ui/Input.h"

namespace etacs::bench {

namespace {
constexpr std::uint16_t kCom1 = 0x3F8;
constexpr int kCom1Irq = 4;
}  // namespace

ServiceRig::ServiceRig(platform::Clock& clock, platform::SerialLine& line)
    : pc_(presenter_, clock, platform::CommandLine{}),
      uart_(platform::UartModel::U16550A, kCom1, kCom1Irq, clock, pc_.Bus().Controllers(), line),
      display_(pc_.Screen()) {
    pc_.Bus().Attach(kCom1, 8, uart_);
    pc_.AddSource(uart_);
    pc_.AddSource(*this);
    display_.StartUp(pc_.Exits(), {.NoGrow = true});
    ui::StartInput(pc_);
    menu::StartMenuColors(false);
    serial::AsyncStatus = 0;
    driver_ = std::make_unique<serial::UartDriver>(pc_);
    dialogs_ = std::make_unique<ui::DialogWindows>(display_);
    app_ = std::make_unique<app::ServiceApp>(*driver_, display_, *dialogs_);
    opened_ = app_->OpenPort(1, 600);
}

ServiceRig::~ServiceRig() {
    app_.reset();
    dialogs_.reset();
    driver_.reset();
    uart_.ReleaseLine();
    pc_.RemoveSource(*this);
    pc_.RemoveSource(uart_);
    pc_.Bus().Detach(uart_);
    pc_.Exits().Run();
}

bool ServiceRig::OnScreen(const char* text) {
    const std::string_view wanted(text);
    for (int row = 0; row < platform::kRows; ++row) {
        std::string line;
        for (int col = 0; col < platform::kColumns; ++col)
            line.push_back(static_cast<char>(pc_.Screen().GetCell(col, row).ch));
        if (line.find(wanted) != std::string::npos) return true;
    }
    return false;
}

bool ServiceRig::Service(std::int64_t now_us) {
    if (now_us < next_look_us_) return false;
    next_look_us_ = now_us + kLookEveryUs;
    if (OnScreen(" ERROR ")) {
        saw_error_ = true;
        if (!pc_.Keys().KeyPressed()) pc_.Keys().Push(' ');
        return false;
    }
    // Until the wait takes it: a wait drops the keys it finds when it begins.
    if (pc_.Keys().KeyPressed()) return false;
    if (OnScreen("Are you sure (Y/N) ?")) pc_.Keys().Push('y');
    if (OnScreen("Press Any Key")) pc_.Keys().Push(' ');
    // A compare that found differences lists them before it returns.
    if (OnScreen(" DIFFERENCES ")) pc_.Keys().Push(27);
    return false;
}

}  // namespace etacs::bench
