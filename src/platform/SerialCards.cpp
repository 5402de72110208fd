#include "platform/SerialCards.h"

#include "platform/TracingLine.h"

namespace etacs::platform {

namespace {
struct Address {
    std::uint16_t base;
    int irq;
};
constexpr Address kCom[2] = {{0x3F8, 4}, {0x2F8, 3}};

// The line as the technician chose it: what ETACS_COM1 or --com1 holds.
std::string DeviceName(const LineChoice& choice) {
    switch (choice.kind) {
    case LineKind::Host:
        return choice.path;
    case LineKind::Sim:
        return "sim";
    case LineKind::None:
        break;
    }
    return "none";
}
}  // namespace

SerialCards::SerialCards(Pc& pc, const SimLineMaker& sim, Getenv getenv, UartModel model,
                         TraceWriter* trace)
    : pc_(pc) {
    for (int com = 1; com <= 2; ++com) {
        const char* value = getenv ? getenv(LineEnvironmentName(com)) : nullptr;
        const LineChoice choice = ChooseLine(com, value);
        Card card;
        card.line = MakeLine(com, value, sim);
        card.device = DeviceName(choice);
        if (trace && choice.kind != LineKind::None) {
            card.line = std::make_unique<TracingLine>(std::move(card.line), card.device, *trace,
                                                      pc.Time());
        }
        if (choice.kind != LineKind::None) {
            const Address& at = kCom[com - 1];
            card.uart = std::make_unique<Uart>(model, at.base, at.irq, pc.Time(),
                                               pc.Bus().Controllers(), *card.line);
            pc.Bus().Attach(at.base, 8, *card.uart);
            pc.AddSource(*card.uart);
        }
        cards_.push_back(std::move(card));
    }
    pc_.SetPortDiagnosis([this](int com) { return Report(com); });
}

SerialCards::~SerialCards() {
    pc_.SetPortDiagnosis({});
    ReleaseLines();
    for (Card& card : cards_) {
        if (!card.uart) continue;
        pc_.RemoveSource(*card.uart);
        pc_.Bus().Detach(*card.uart);
    }
}

void SerialCards::ReleaseLines() {
    for (Card& card : cards_) {
        if (card.uart) card.uart->ReleaseLine();
        if (card.line) card.line->Close();
    }
}

std::vector<std::string> SerialCards::Failures() const {
    std::vector<std::string> out;
    for (const Card& card : cards_) {
        if (card.line && !card.line->Failure().empty()) out.push_back(card.line->Failure());
    }
    return out;
}

std::string SerialCards::Failure(int com) const {
    if (com < 1 || com > static_cast<int>(cards_.size())) return {};
    const Card& card = cards_[static_cast<std::size_t>(com - 1)];
    return card.line ? card.line->Failure() : std::string();
}

Pc::PortReport SerialCards::Report(int com) const {
    if (com < 1 || com > static_cast<int>(cards_.size())) return {};
    const Card& card = cards_[static_cast<std::size_t>(com - 1)];
    return {card.device, Failure(com), card.uart && card.uart->LineLost()};
}

Uart* SerialCards::At(int com) const {
    if (com < 1 || com > static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<std::size_t>(com - 1)].uart.get();
}

}  // namespace etacs::platform
