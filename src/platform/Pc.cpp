#include "platform/Pc.h"

#include <algorithm>
#include <array>
#include <span>

namespace etacs::platform {

namespace {
// Entries in a row with nothing happening before the Pc sleeps. Polling
// loops then cost almost nothing, and a busy exchange never waits.
constexpr int kQuietEntriesBeforeSleep = 16;
// While the program is busy, the screen is brought up to date this often.
constexpr std::int64_t kShowIntervalUs = 30'000;
// The longest a busy program, which does not let the Pc sleep, goes without
// its sources being served.
constexpr std::int64_t kServeAtLeastEveryUs = 1'000;
// The mouse driver's software interrupt.
constexpr std::uint8_t kMouseVector = 0x33;
constexpr int kTimerIrq = 0;
}  // namespace

Pc::Pc(Presenter& presenter, Clock& clock, CommandLine args, bool watch_signals)
    : presenter_(presenter),
      clock_(clock),
      args_(std::move(args)),
      console_(presenter.HasColour() ? VideoMode::Colour : VideoMode::Monochrome),
      mouse_(presenter.HasMouse()),
      bus_([this] { Entry(); }, [this] { NoteActivity(); }) {
    console_.SetListener(this);
    if (watch_signals) signals_ = std::make_unique<SignalWatch>();
    last_tick_ = BiosTickCount(clock_.NowUs());
    // Programs look for a driver by its vector: 0:0 means none is loaded.
    // The driver's functions are the Mouse's; nothing calls the vector.
    bus_.SetVector(kMouseVector, mouse_.Present() ? bus_.RegisterHandler([] {}) : FarPointer{0});
}

Pc::~Pc() {
    exits_.Run();
    console_.SetListener(nullptr);
}

void Pc::SetInputSink(InputSink* sink) {
    input_ = sink;
    presenter_.SetInputSink(sink);
}

void Pc::AddSource(EventSource& source) {
    sources_.push_back(&source);
    look_again_ = true;
}

void Pc::RemoveSource(EventSource& source) {
    std::erase(sources_, &source);
}

bool Pc::ServiceAll(std::int64_t now_us) {
    bool active = presenter_.Service(now_us);
    if (input_) input_->Tick(now_us);
    // A source may remove itself while being serviced; walk a copy, on the
    // stack for the few sources a PC has, since this runs at every entry.
    constexpr std::size_t kFew = 8;
    std::array<EventSource*, kFew> few;
    std::vector<EventSource*> many;
    std::span<EventSource* const> sources;
    if (sources_.size() <= kFew) {
        std::copy(sources_.begin(), sources_.end(), few.begin());
        sources = {few.data(), sources_.size()};
    } else {
        many = sources_;
        sources = many;
    }
    for (EventSource* source : sources) active |= source->Service(now_us);
    if (signals_ && signals_->Service(now_us)) {
        while (const int sig = signals_->TakePending()) HandleSignal(sig);
    }
    return active;
}

void Pc::NoteActivity() {
    look_again_ = true;
    quiet_entries_ = 0;
    nested_quiet_entries_ = 0;
}

// Someone sees the tick: the program read the count a moment ago (a loop
// waiting for it reads it again at once, so the window spans two ticks and a
// loop that does more between its reads still keeps it), or a handler of its
// own hangs on the timer interrupt. Nobody else needs a wake-up per tick.
bool Pc::TickWatched(std::int64_t now_us) const {
    return now_us < tick_watched_until_us_ || TimerHooked();
}

bool Pc::TimerHooked() const {
    return !bus_.IsBiosVector(kTimerVector) || !bus_.IsBiosVector(kUserTimerVector);
}

std::int64_t Pc::NextDue(std::int64_t now_us) const {
    std::int64_t deadline = TickWatched(now_us) ? NextTickUs(now_us) : kNever;
    for (const EventSource* source : sources_) deadline = std::min(deadline, source->NextDueUs());
    if (input_) deadline = std::min(deadline, input_->NextDueUs());
    return std::min(deadline, presenter_.NextDueUs());
}

// Inside an entry (a device calling back, an interrupt handler) nothing else
// may run, but a handler that waits for its UART must still see time pass.
void Pc::NestedEntry() {
    if (++nested_quiet_entries_ < kQuietEntriesBeforeSleep) return;
    nested_quiet_entries_ = 0;
    const std::int64_t now = clock_.NowUs();
    // Busy, not idle: the tick bounds the wait whoever watches it.
    clock_.WaitUntil(std::max(std::min(NextDue(now), NextTickUs(now)), now + 1), {});
    look_again_ = true;
}

void Pc::Entry() {
    if (in_entry_) {
        NestedEntry();
        return;
    }
    in_entry_ = true;
    const std::int64_t now = clock_.NowUs();
    // A polling loop enters many times between two sleeps, and serving the
    // sources costs system calls (a read of every line and the terminal):
    // they are served again only when something may have changed for them.
    bool active = false;
    if (look_again_ || keyboard_.Room() != serviced_key_room_ ||
        now - serviced_us_ >= kServeAtLeastEveryUs) {
        active = ServiceAll(now);
        look_again_ = false;
        serviced_key_room_ = keyboard_.Room();
        serviced_us_ = now;
    }
    const std::uint32_t tick = BiosTickCount(now);
    if (tick != last_tick_) {
        last_tick_ = tick;
        if (TimerHooked()) RaiseTimer();
        if (TickWatched(now)) active = true;
    }
    bus_.DeliverPending();
    UpdatePointer();
    if (console_.Version() != shown_version_ && now - last_show_us_ >= kShowIntervalUs) ShowNow();
    if (active) {
        quiet_entries_ = 0;
    } else if (++quiet_entries_ >= kQuietEntriesBeforeSleep) {
        quiet_entries_ = 0;
        IdleWait(kNever);
    }
    in_entry_ = false;
}

void Pc::IdleWait(std::int64_t deadline_us) {
    if (console_.Version() != shown_version_) ShowNow();
    const std::int64_t deadline = std::min(deadline_us, NextDue(clock_.NowUs()));
    poll_fds_.clear();
    presenter_.AddPollFds(poll_fds_);
    for (EventSource* source : sources_) source->AddPollFds(poll_fds_);
    if (signals_) signals_->AddPollFds(poll_fds_);
    for (pollfd& fd : poll_fds_) fd.revents = kNotLookedAt;
    clock_.WaitUntil(deadline, poll_fds_);
    for (EventSource* source : sources_) source->Polled(poll_fds_);
    if (signals_) signals_->Polled(poll_fds_);
    look_again_ = true;
}

void Pc::Delay(std::uint32_t ms) {
    // A wait begins with a look at everything, changed or not.
    look_again_ = true;
    const std::int64_t target = clock_.NowUs() + static_cast<std::int64_t>(ms) * 1000;
    for (;;) {
        Entry();
        const std::int64_t now = clock_.NowUs();
        if (now >= target) return;
        if (!in_entry_) {
            in_entry_ = true;
            IdleWait(target);
            in_entry_ = false;
        } else {
            // Called from inside an entry: nothing else may run, so only
            // the clock can move.
            clock_.WaitUntil(target, {});
            look_again_ = true;
        }
    }
}

std::uint32_t Pc::Ticks() {
    Entry();
    const std::int64_t now = clock_.NowUs();
    tick_watched_until_us_ = NextTickUs(now, 2);
    return BiosTickCount(now);
}

// The timer's line rises at each tick and stays up until the next one, so a
// request waits while interrupts are off; ticks missed meanwhile are one
// request, as on the PC.
void Pc::RaiseTimer() {
    bus_.Controllers().SetLine(kTimerIrq, false);
    bus_.Controllers().SetLine(kTimerIrq, true);
}

bool Pc::KeyPressed() {
    // A key already waiting is the answer: the entry must not fall asleep
    // first (the second half of an extended key is read this way).
    if (keyboard_.KeyPressed()) quiet_entries_ = 0;
    Entry();
    return keyboard_.KeyPressed();
}

std::uint8_t Pc::ReadKey() {
    while (!KeyPressed()) {
    }
    return keyboard_.ReadKey();
}

MouseStatus Pc::ReadMouse() {
    Entry();
    return mouse_.Status();
}

// A pointer hidden and shown again between two entries (around a screen
// write) is never taken off the screen.
void Pc::UpdatePointer() {
    if (keyboard_.Typed() != typed_seen_) {
        typed_seen_ = keyboard_.Typed();
        mouse_.KeysTyped();
    }
    const PointerCell pointer{mouse_.PointerDrawn(), mouse_.PointerColumn(), mouse_.PointerRow()};
    if (pointer == shown_pointer_) return;
    shown_pointer_ = pointer;
    presenter_.ShowPointer(pointer);
}

void Pc::Shutdown() {
    exits_.Run();
    presenter_.Shutdown();
}

void Pc::Bell() {
    presenter_.Bell();
}

void Pc::ShowNow() {
    presenter_.Show(console_);
    shown_version_ = console_.Version();
    last_show_us_ = clock_.NowUs();
}

void Pc::HandleSignal(int sig) {
    switch (sig) {
    case SIGTSTP:
        presenter_.Suspend();
        raise(SIGSTOP);
        presenter_.Resume();
        ShowNow();
        break;
    case SIGCONT:
        // Stopped by someone else (SIGSTOP): the terminal may have been used
        // meanwhile, so take it again.
        presenter_.Resume();
        ShowNow();
        break;
    default:
        // Every other watched signal ends the program: the terminal and the
        // lines are put back in order, then it dies of the signal itself so
        // that whoever sent it sees so (with a core for SIGQUIT or SIGXCPU
        // where the limits allow one, as without the watch).
        Shutdown();
        RaiseDefault(sig);
    }
}

}  // namespace etacs::platform
