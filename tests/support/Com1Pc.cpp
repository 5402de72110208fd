#include "Com1Pc.h"

namespace etacs::support {

namespace {
constexpr std::uint16_t kCom1 = 0x3F8;
constexpr int kCom1Irq = 4;
}  // namespace

Com1Pc::Com1Pc(platform::Clock& clock, platform::SerialLine& line)
    : pc_(presenter_, clock, platform::CommandLine{}),
      uart_(platform::UartModel::U16550A, kCom1, kCom1Irq, clock, pc_.Bus().Controllers(), line) {
    pc_.Bus().Attach(kCom1, 8, uart_);
    pc_.AddSource(uart_);
}

Com1Pc::~Com1Pc() {
    uart_.ReleaseLine();
    pc_.RemoveSource(uart_);
    pc_.Bus().Detach(uart_);
}

}  // namespace etacs::support
