#pragma once
// The whole program in process: the real start sequence and application
// object on the headless presenter, in virtual time, with the simulated
// telephone behind COM1 unless a test says otherwise. A script waits for a
// text on the screen, then types; a step not met in time fails the test
// with the screen, and the run is then ended through the exit entry.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Program.h"
#include "platform/Chars.h"
#include "platform/Keyboard.h"
#include "platform/Pc.h"
#include "platform/SerialCards.h"
#include "sim/SimLine.h"

namespace etacs::e2e {

// The keys the scripts type, by the platform's names.
namespace scan = platform::scan;
using platform::chars::kBackspace;
using platform::chars::kCtrlX;
using platform::chars::kEnter;
using platform::chars::kEsc;
using platform::chars::kTab;

class ScreenScript final : public platform::EventSource {
public:
    using Action = std::function<void()>;
    static constexpr std::int64_t kCheckEveryUs = 20'000;
    static constexpr std::int64_t kReadingTimeUs = 100'000;
    static constexpr std::int64_t kAfterLastStepUs = 60'000'000;

    ScreenScript(platform::Pc& pc) : pc_(pc) {}

    // When text is on the screen (within timeout_ms of the previous step),
    // run action.
    void When(std::string text, Action action, std::int64_t timeout_ms = 10'000) {
        steps_.push_back({std::move(text), std::move(action), timeout_ms, kReadingTimeUs, false});
    }
    // When text is no longer on the screen: a box has closed.
    void WhenGone(std::string text, Action action, std::int64_t timeout_ms = 30'000) {
        steps_.push_back({std::move(text), std::move(action), timeout_ms, kReadingTimeUs, true});
    }
    // ms after the previous step, whatever the screen shows.
    void After(std::int64_t ms, Action action) {
        steps_.push_back({"", std::move(action), ms + 10'000, ms * 1000, false});
    }
    bool Done() const { return next_ == steps_.size() && !bailing_; }
    const std::string& Failure() const { return failure_; }

    std::int64_t NextDueUs() const override { return now_us_ + kCheckEveryUs; }
    bool Service(std::int64_t now_us) override;

    std::string ScreenText();
    // Rows 1-24, what the boxes and windows show above the status line.
    std::string PartRows();
    // Row 25, the status line.
    std::string StatusRow();

private:
    struct Step {
        std::string text;
        Action action;
        std::int64_t timeout_ms;
        std::int64_t delay_us;
        bool gone;  // the step waits for the text to go
    };
    platform::Pc& pc_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::int64_t now_us_ = 0;
    std::int64_t step_since_us_ = -1;
    std::int64_t seen_at_us_ = -1;
    bool bailing_ = false;
    std::int64_t bail_due_us_ = 0;
    std::string failure_;
};

// A check of the screen that a step makes and the test judges after the
// run, with the screen of its moment for the message when it fails. It
// fails until a step makes it.
class Look : public ::testing::AssertionResult {
public:
    Look() : AssertionResult(::testing::AssertionFailure() << "no step looked at the screen") {}
    // Not explicit: a step assigns what Shown gives.
    Look(const ::testing::AssertionResult& result) : AssertionResult(result) {}
};

// The operations a technician starts from the editor, one key each.
enum class Operation {
    Read,
    Program,
    Compare,
    Esn,
    ShortNumberSave,
    ShortNumberWrite,
    ShortNumberClear,
    Load,
};

class E2eTest : public ::testing::Test {
protected:
    E2eTest();
    ~E2eTest() override;

    // A fresh PC with these parameters and an empty script.
    void Start(std::vector<std::string> args = {});
    // Runs the program to its end and checks that every step was met; its
    // exit status.
    int RunProgram();
    void Keys(const std::string& text);
    void Key(std::uint8_t ch, std::uint8_t scan = 0);
    void AltKey(char letter);
    // A mouse button held at a screen cell (1-based) until Release.
    void Press(int column, int row);
    void Release();
    // Whether the boxes and windows show text now (rows 1-24, not the
    // status line below them), with the screen in the message; its
    // negation (!Shown) keeps the screen too. For a Look.
    ::testing::AssertionResult Shown(const std::string& text);
    // Any condition on what the screen shows now, with the screen.
    ::testing::AssertionResult WithScreen(bool condition);
    // The telephone holds count short numbers, positions 1 on, each OFFICE
    // with the same number, and no others: enough that their exchanges
    // take a while.
    void HoldShortNumbers(int count);
    // Types the key that starts op; the editor waits for it.
    void StartOperation(Operation op);
    // The steps that answer op's questions: yes to a confirmation, the
    // name offered at a prompt (or name, typed in its place, for a load),
    // yes to overwriting the file a short-number save finds.
    void AnswerQuestions(Operation op, std::optional<std::string> name = std::nullopt);
    // The interior rows of the error box as the screen shows them now.
    std::vector<std::string> ErrorBoxRows();
    // The step that lets the changes go when the exit entry asks.
    void ThenDiscardChanges() {
        script->When("Data not saved!", [this] { Keys("y"); });
    }
    // The working folder of the run: the definition files and the shipped
    // configuration are there at the start.
    const std::filesystem::path& Work() const { return work_; }
    // A file the build ships, and one put into the working folder in place
    // of the one there.
    static std::vector<std::uint8_t> ShippedFile(const char* name);
    void PutInWork(const char* name, const std::vector<std::uint8_t>& bytes) const;

    std::map<std::string, std::string> env{{"ETACS_COM1", "sim"}, {"ETACS_COM2", "none"}};
    // The simulated telephone a run starts with, and what became of it.
    sim::Memory memory = sim::DefaultMemory();
    sim::Faults faults;
    sim::SimLine* com1 = nullptr;           // while the program runs
    sim::Memory memory_after;               // when the run has ended
    std::vector<std::string> errors_shown;  // the run's lines for standard error
    std::vector<std::uint8_t> from_pc;      // every byte the telephone heard
    std::vector<std::int64_t> from_pc_us;   // and when each had come
    platform::VirtualClock clock{9LL * 3600 * 1'000'000};
    platform::HeadlessPresenter presenter;
    std::unique_ptr<platform::Pc> pc;
    std::unique_ptr<ScreenScript> script;
    // The program while it runs, for steps that look into it.
    app::Program* program = nullptr;

private:
    std::filesystem::path work_;
    std::filesystem::path previous_dir_;
};

}  // namespace etacs::e2e
