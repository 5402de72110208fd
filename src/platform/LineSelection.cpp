#include "platform/LineSelection.h"

#include <strings.h>

#include <cassert>
#include <utility>

#include "platform/HostSerialLine.h"

namespace etacs::platform {

namespace {

// Like NoLine, but the program can tell the user why the port is missing.
class UnavailableLine final : public SerialLine {
public:
    explicit UnavailableLine(std::string reason) : reason_(std::move(reason)) {}
    bool Open() override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    std::string Failure() const override { return reason_; }
    void Configure(const LineSettings&) override {}
    void SetModemOutputs(ModemOutputs) override {}
    ModemInputs GetModemInputs() override { return {}; }
    void Transmit(std::uint8_t, std::int64_t) override {}
    std::optional<LineChar> Receive(std::int64_t, std::int64_t) override { return std::nullopt; }
    void SendBreak(std::int64_t, std::int64_t) override {}
    bool Service(std::int64_t) override { return false; }

private:
    std::string reason_;
};

}  // namespace

const char* LineEnvironmentName(int com) {
    assert(com == 1 || com == 2);
    return com == 2 ? "ETACS_COM2" : "ETACS_COM1";
}

LineChoice ChooseLine(int com, const char* env_value) {
    assert(com == 1 || com == 2);
    if (env_value == nullptr || *env_value == '\0')
        return {LineKind::Host, com == 2 ? "/dev/ttyS1" : "/dev/ttyS0"};
    if (strcasecmp(env_value, "none") == 0) return {LineKind::None, {}};
    if (strcasecmp(env_value, "sim") == 0) return {LineKind::Sim, {}};
    return {LineKind::Host, env_value};
}

std::unique_ptr<SerialLine> MakeLine(int com, const char* env_value, const SimLineMaker& sim) {
    LineChoice choice = ChooseLine(com, env_value);
    switch (choice.kind) {
    case LineKind::None:
        return std::make_unique<NoLine>();
    case LineKind::Host:
        return std::make_unique<HostSerialLine>(std::move(choice.path));
    case LineKind::Sim:
        break;
    }
    if (sim) {
        if (auto line = sim()) return line;
    }
    return std::make_unique<UnavailableLine>(std::string(LineEnvironmentName(com)) +
                                             "=sim: the simulated telephone is not available");
}

}  // namespace etacs::platform
