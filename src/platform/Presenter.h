#pragma once
// Shows the console's cell memory somewhere and brings input from there.

#include <cstdint>
#include <span>

#include "platform/Console.h"
#include "platform/EventSource.h"

namespace etacs::platform {

// Receives the raw bytes a terminal sends, with the time they were read, so
// that a decoder can tell a lone Esc from the start of a sequence.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void Feed(std::span<const std::uint8_t> bytes, std::int64_t now_us) = 0;
    // Called at every entry: time passes even when no byte comes.
    virtual void Tick(std::int64_t now_us) = 0;
    virtual std::int64_t NextDueUs() const = 0;
};

class Presenter : public EventSource {
public:
    // Bring the shown screen up to date with the console.
    virtual void Show(const Console& console) = 0;
    virtual void Bell() = 0;
    // Decides the video mode at start: a terminal without colours is mode 7.
    virtual bool HasColour() const = 0;
    virtual void SetInputSink(InputSink* sink) = 0;
    // Give the terminal back (job control) and take it again with a repaint.
    virtual void Suspend() {}
    virtual void Resume() {}
    // Put the terminal back as it was found; idempotent.
    virtual void Shutdown() {}

    bool Service(std::int64_t /*now_us*/) override { return false; }
};

// No output at all: tests read the cells. Counts what a terminal would do.
class HeadlessPresenter final : public Presenter {
public:
    explicit HeadlessPresenter(bool has_colour = true) : has_colour_(has_colour) {}

    void Show(const Console& /*console*/) override { ++shows_; }
    void Bell() override { ++bells_; }
    bool HasColour() const override { return has_colour_; }
    void SetInputSink(InputSink* sink) override { sink_ = sink; }

    InputSink* Sink() const { return sink_; }
    int Bells() const { return bells_; }
    int Shows() const { return shows_; }

private:
    bool has_colour_;
    InputSink* sink_ = nullptr;
    int bells_ = 0;
    int shows_ = 0;
};

}  // namespace etacs::platform
