#include "E2eFixture.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "ShownText.h"
#include "platform/Keyboard.h"
#include "sim/ShortNumber.h"

namespace etacs::e2e {

namespace {
// Alt+letter as the keyboard gives it: the letter key's scan code.
std::uint8_t AltScan(char letter) {
    return platform::scan::Letters[static_cast<std::size_t>(std::toupper(letter) - 'A')];
}
}  // namespace

std::string ScreenScript::ScreenText() {
    std::string text;
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col)
            text.push_back(static_cast<char>(pc_.Screen().GetCell(col, row).ch));
        text.push_back('\n');
    }
    return text;
}

std::string ScreenScript::PartRows() {
    const std::string screen = ScreenText();
    return screen.substr(0, screen.size() - 81);
}

std::string ScreenScript::StatusRow() {
    const std::string screen = ScreenText();
    return screen.substr(screen.size() - 81, 80);
}

bool ScreenScript::Service(std::int64_t now_us) {
    now_us_ = now_us;
    if (bailing_) {
        // A wait that drops the keys it finds must not be fed faster than
        // time passes, or it never ends.
        if (now_us < bail_due_us_) return false;
        bail_due_us_ = now_us + kCheckEveryUs;
        // Whatever is open: close it, then choose the exit entry, and let
        // the changes go.
        if (ScreenText().find("Data not saved!") != std::string::npos) {
            pc_.Keys().Push('y');
            return true;
        }
        pc_.Keys().Push(27);
        pc_.Keys().PushExtended(AltScan('X'));
        return true;
    }
    if (next_ >= steps_.size()) {
        // A program that goes on after the last step waits for something
        // the test did not expect.
        if (step_since_us_ >= 0 && now_us - step_since_us_ > kAfterLastStepUs) {
            failure_ = "the program did not end after the last step; the screen:\n" +
                       support::ShownScreen(pc_.Screen());
            bailing_ = true;
        }
        return false;
    }
    if (step_since_us_ < 0) step_since_us_ = now_us;
    const Step& step = steps_[next_];
    // A person reads before typing: the keys come a moment after the text,
    // once the program waits for them.
    if (seen_at_us_ >= 0 && now_us - seen_at_us_ >= step.delay_us) {
        ++next_;
        seen_at_us_ = -1;
        step_since_us_ = now_us;
        step.action();
        return true;
    }
    const std::string screen = ScreenText();
    const bool met = (screen.find(step.text) != std::string::npos) != step.gone;
    if (seen_at_us_ < 0 && met) seen_at_us_ = now_us;
    if (now_us - step_since_us_ > step.timeout_ms * 1000) {
        failure_ = std::string(step.gone ? "waited for the end of \"" : "waited for \"") +
                   step.text + "\"; the screen:\n" + support::Readable(screen);
        bailing_ = true;
    }
    return false;
}

E2eTest::E2eTest() {
    // The program finds its definition files in the current folder.
    previous_dir_ = std::filesystem::current_path();
    work_ = std::filesystem::temp_directory_path() /
            ("etacs-e2e-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(work_);
    // The configuration the build ships stands in the working folder, as
    // in the folder of a technician's job.
    for (const char* name : {"TYPEQ7R2.MNU", "TYPEQ7R2.EDT", "TYPEQ7R2.CNF"})
        std::filesystem::copy_file(std::filesystem::path(ETACS_BUILD_DIR) / name, work_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(work_);
    Start();
}

E2eTest::~E2eTest() {
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(work_);
}

void E2eTest::Start(std::vector<std::string> args) {
    script.reset();
    pc = std::make_unique<platform::Pc>(presenter, clock, platform::CommandLine(std::move(args)));
    script = std::make_unique<ScreenScript>(*pc);
}

int E2eTest::RunProgram() {
    pc->AddSource(*script);
    int status = -1;
    {
        auto make_line = [this]() -> std::unique_ptr<platform::SerialLine> {
            auto line = std::make_unique<sim::SimLine>(memory, faults);
            line->Phone().SetTrace([this](bool pc_sent, std::uint8_t byte, std::int64_t at_us) {
                if (!pc_sent) return;
                from_pc.push_back(byte);
                from_pc_us.push_back(at_us);
            });
            com1 = line.get();
            return line;
        };
        platform::SerialCards cards(*pc, make_line, [this](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
        pc->Exits().Register("serial lines", [&cards] { cards.ReleaseLines(); });
        app::Program run(*pc);
        program = &run;
        status = run.Run();
        errors_shown = run.ErrorsShown();
        program = nullptr;
        if (com1) memory_after = com1->Phone().Mem();
        pc->Shutdown();
        com1 = nullptr;
    }
    pc->RemoveSource(*script);
    EXPECT_EQ(script->Failure(), "");
    EXPECT_TRUE(script->Done()) << "the program ended before its script";
    return status;
}

void E2eTest::Keys(const std::string& text) {
    for (char c : text) pc->Keys().Push(static_cast<std::uint8_t>(c));
}
void E2eTest::Key(std::uint8_t ch, std::uint8_t scan) {
    pc->Keys().Push(ch, scan);
}
void E2eTest::AltKey(char letter) {
    pc->Keys().PushExtended(AltScan(letter));
}
void E2eTest::Press(int column, int row) {
    pc->Pointer().Report(static_cast<std::uint16_t>(column), static_cast<std::uint16_t>(row), 1);
}
void E2eTest::Release() {
    pc->Pointer().ReleaseAll();
}

::testing::AssertionResult E2eTest::Shown(const std::string& text) {
    const bool shown = script->PartRows().find(text) != std::string::npos;
    return (shown ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "looking for \"" << text << "\", the screen:\n"
           << support::ShownScreen(pc->Screen());
}

::testing::AssertionResult E2eTest::WithScreen(bool condition) {
    return (condition ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
           << "the screen:\n"
           << support::ShownScreen(pc->Screen());
}

void E2eTest::HoldShortNumbers(int count) {
    memory.short_numbers.clear();
    for (int position = 1; position <= count; ++position)
        memory.short_numbers[position] = sim::EncodeShortNumber({position, "0407112233", "OFFICE"});
}

void E2eTest::StartOperation(Operation op) {
    switch (op) {
    case Operation::Read:
        return Key(0, scan::F2);
    case Operation::Program:
        return Key(0, scan::F3);
    case Operation::Compare:
        return Key(0, scan::F4);
    case Operation::Esn:
        return AltKey('N');
    case Operation::ShortNumberSave:
        return AltKey('R');
    case Operation::ShortNumberWrite:
        return AltKey('F');
    case Operation::ShortNumberClear:
        return AltKey('C');
    case Operation::Load:
        return AltKey('L');
    }
}

void E2eTest::AnswerQuestions(Operation op, std::optional<std::string> name) {
    switch (op) {
    case Operation::Program:
        script->When("Program mobile telephone!", [this] { Keys("y"); });
        break;
    case Operation::ShortNumberClear:
        script->When("Clear Short Numbers!", [this] { Keys("y"); });
        break;
    case Operation::ShortNumberSave:
        script->When("Name for short number save", [this] { Key(kEnter); });
        script->When("File already exists!", [this] { Keys("y"); });
        break;
    case Operation::ShortNumberWrite:
    case Operation::Load:
        script->When("Name for load", [this, name] {
            if (name) {
                Key(kCtrlX);
                Keys(*name);
            }
            Key(kEnter);
        });
        break;
    default:
        break;
    }
}

std::vector<std::string> E2eTest::ErrorBoxRows() {
    const ui::FrameWindow& box = program->Dialogs()[ui::Dialog::Error];
    const std::string screen = script->ScreenText();
    std::vector<std::string> rows;
    for (int row = box.Top + 1; row < box.Bottom; ++row)
        rows.push_back(screen.substr(static_cast<std::size_t>((row - 1) * 81 + box.Left),
                                     static_cast<std::size_t>(box.Right - box.Left - 1)));
    return rows;
}

std::vector<std::uint8_t> E2eTest::ShippedFile(const char* name) {
    std::ifstream in(std::filesystem::path(ETACS_BUILD_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void E2eTest::PutInWork(const char* name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(work_ / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

}  // namespace etacs::e2e
