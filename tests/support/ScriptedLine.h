#pragma once
// The far end of a cable as a script: records what the PC sent, delivers
// what a test queues, and may answer each byte as it arrives.

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/SerialLine.h"

namespace etacs::support {

class ScriptedLine final : public platform::SerialLine {
public:
    bool Open() override { return opened = true; }
    void Close() override { opened = false; }
    bool IsOpen() const override { return opened; }
    void Configure(const platform::LineSettings& s) override { settings.push_back(s); }
    void SetModemOutputs(platform::ModemOutputs o) override { outputs = o; }
    platform::ModemInputs GetModemInputs() override { return {}; }
    void Transmit(std::uint8_t byte, std::int64_t) override {
        sent.push_back(byte);
        if (on_byte) on_byte(byte);
    }
    std::optional<platform::LineChar> Receive(std::int64_t, std::int64_t) override {
        if (incoming.empty()) return std::nullopt;
        const std::uint8_t b = incoming.front();
        incoming.pop_front();
        return platform::LineChar{b};
    }
    void SendBreak(std::int64_t, std::int64_t) override {}
    bool Service(std::int64_t) override { return false; }

    void Queue(std::initializer_list<std::uint8_t> bytes) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    }
    void Queue(const std::vector<std::uint8_t>& bytes) {
        incoming.insert(incoming.end(), bytes.begin(), bytes.end());
    }

    bool opened = false;
    std::vector<platform::LineSettings> settings;
    platform::ModemOutputs outputs;
    std::vector<std::uint8_t> sent;
    std::deque<std::uint8_t> incoming;
    // Called with every byte the PC sends; may queue an answer.
    std::function<void(std::uint8_t)> on_byte;
};

}  // namespace etacs::support
