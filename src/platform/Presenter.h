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
    // False while one more byte could make a key that has no room: the
    // presenter then leaves the bytes in the terminal's own queue, where
    // none is lost.
    virtual bool WantsBytes() const { return true; }
    // Called at every entry: time passes even when no byte comes.
    virtual void Tick(std::int64_t now_us) = 0;
    virtual std::int64_t NextDueUs() const = 0;
};

// Where the mouse pointer is drawn: a 0-based cell, shown inverted.
struct PointerCell {
    bool visible = false;
    int column = 0;
    int row = 0;
    friend bool operator==(const PointerCell&, const PointerCell&) = default;
};

class Presenter : public EventSource {
public:
    // Bring the shown screen up to date with the console.
    virtual void Show(const Console& console) = 0;
    virtual void Bell() = 0;
    // Decides the video mode at start: a terminal without colours is mode 7.
    virtual bool HasColour() const = 0;
    // A pointing device may report: the Pc then installs the mouse driver.
    virtual bool HasMouse() const { return false; }
    // The program will not use the mouse: the terminal keeps its own use
    // of it (selecting text) from here on.
    virtual void GiveUpMouse() {}
    virtual void SetInputSink(InputSink* sink) = 0;
    // Draws the pointer at its new place, or takes it away, without
    // changing the console's cells.
    virtual void ShowPointer(PointerCell /*pointer*/) {}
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
    explicit HeadlessPresenter(bool has_colour = true, bool has_mouse = true)
        : has_colour_(has_colour), has_mouse_(has_mouse) {}

    void Show(const Console& /*console*/) override { ++shows_; }
    void Bell() override { ++bells_; }
    bool HasColour() const override { return has_colour_; }
    bool HasMouse() const override { return has_mouse_; }
    void SetInputSink(InputSink* sink) override { sink_ = sink; }
    void ShowPointer(PointerCell pointer) override { pointer_ = pointer; }

    InputSink* Sink() const { return sink_; }
    int Bells() const { return bells_; }
    int Shows() const { return shows_; }
    // The pointer as a terminal would draw it now.
    PointerCell Pointer() const { return pointer_; }

private:
    bool has_colour_;
    bool has_mouse_;
    PointerCell pointer_{};
    InputSink* sink_ = nullptr;
    int bells_ = 0;
    int shows_ = 0;
};

}  // namespace etacs::platform
