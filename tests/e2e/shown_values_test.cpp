// What the editor shows is what is stored: a technician who types back
// every value as the editor shows it, field by field over every page,
// leaves every byte as it was, and the program sees nothing to save. Once
// for the configuration the build ships, once for what a read brings from
// the simulated telephone.

#include <algorithm>
#include <cstdio>
#include <deque>
#include <utility>

#include "E2eFixture.h"
#include "ShownText.h"
#include "app/ServiceApp.h"
#include "defs/FieldKind.h"
#include "platform/Keyboard.h"
#include "sim/Memory.h"

namespace etacs::e2e {
namespace {

constexpr int kRadioPage = 6;

// F5 to F10 choose the pages 1 to 6.
std::uint8_t PageKey(int page) {
    return static_cast<std::uint8_t>(62 + page);
}

// Types queued keys as fast as the key buffer takes them, so a page's
// values can be longer than the 15 keys it holds.
class KeyFeeder final : public platform::EventSource {
public:
    explicit KeyFeeder(platform::Keyboard& keys) : keys_(keys) {}
    void Queue(std::uint8_t ch, std::uint8_t scan = 0) { queued_.emplace_back(ch, scan); }

    std::int64_t NextDueUs() const override {
        return queued_.empty() ? platform::kNever : now_us_ + kEveryUs;
    }
    bool Service(std::int64_t now_us) override {
        now_us_ = now_us;
        bool typed = false;
        while (!queued_.empty() && keys_.Room() > 0) {
            keys_.Push(queued_.front().first, queued_.front().second);
            queued_.pop_front();
            typed = true;
        }
        return typed;
    }

private:
    static constexpr std::int64_t kEveryUs = 10'000;
    platform::Keyboard& keys_;
    std::deque<std::pair<std::uint8_t, std::uint8_t>> queued_;
    std::int64_t now_us_ = 0;
};

std::string PageTitle(int page) {
    if (page == 1) return "CUSTOMER DATA";
    if (page == kRadioPage) return "RADIO PARAMETERS";
    return "COUNTRY DATA " + std::to_string(page - 1);
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::uint8_t b : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02X ", b);
        text += two;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

class ShownValuesTest : public E2eTest {
protected:
    app::ServiceApp& App() { return *program->App(); }

    // A field as the walk found it: what it showed and the bytes under it.
    struct Seen {
        int page;
        std::string label;
        std::string shown;
        const std::uint8_t* data;
        std::vector<std::uint8_t> before;
    };

    std::string ScreenAt(int column, int row, std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            text.push_back(static_cast<char>(
                pc->Screen().GetCell(column - 1 + static_cast<int>(i), row - 1).ch));
        return text;
    }

    // Every shown field of the open page, in the order the cursor visits
    // them from field 1; each value as the screen shows it, queued to be
    // typed back.
    void TypeWhatThePageShows(int page) {
        std::vector<const editor::EditorField*> fields;
        for (const editor::EditorField& f : App().Fields)
            if (f.Page == page && f.Shown()) fields.push_back(&f);
        std::sort(fields.begin(), fields.end(),
                  [](const auto* a, const auto* b) { return a->Number < b->Number; });
        const ui::FrameWindow& window = App().EditorWindow;
        for (const editor::EditorField* f : fields) {
            const int row = window.Top + f->Row;
            ASSERT_EQ(ScreenAt(window.Left + f->Column, row, f->Label.size()), f->Label)
                << "page " << page << ": the label is not where the field says";
            ASSERT_TRUE(f->Data && f->Kind) << "page " << page << " \"" << f->Label << "\" unbound";
            const std::string shown = ScreenAt(window.Left + App().ValueColumn(*f), row, f->Length);
            const std::size_t size = defs::BytesCovered(*f->Kind, f->Length);
            seen_.push_back({page, f->Label, shown, f->Data, {f->Data, f->Data + size}});
            for (char c : shown) {
                const auto key = static_cast<std::uint8_t>(c);
                const auto typed = defs::TypedChar(key);
                EXPECT_TRUE(typed && defs::InSet(f->Chars, *typed))
                    << "page " << page << " \"" << f->Label << "\" shows \""
                    << support::Readable(shown) << "\" over " << Hex(seen_.back().before)
                    << ": character " << int(key) << " cannot be typed into it";
                feeder_->Queue(key);
            }
        }
    }

    // Walks pages in order, from the editor's first page as it stands when
    // the step before is done, and back to it; then looks at what the walk
    // left and ends the program.
    void Walk(const std::vector<int>& pages) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const int page = pages[i];
            const int next = i + 1 < pages.size() ? pages[i + 1] : 1;
            script->When(PageTitle(page), [this, i, page, next] {
                if (i == 0) {
                    start_ = App().Image;
                    bells_ = presenter.Bells();
                    EXPECT_FALSE(App().HasUnsavedChanges()) << "before the walk";
                }
                TypeWhatThePageShows(page);
                // Esc runs the menu bar, where a page's shortcut chooses it.
                feeder_->Queue(kEsc);
                feeder_->Queue(0, PageKey(next));
            });
        }
        script->When(PageTitle(1), [this] {
            LookAtWhatTheWalkLeft();
            // What a failed walk changed is reported; undone, the exit entry
            // does not ask about it.
            App().Image = start_;
            AltKey('X');
        });
    }

    void LookAtWhatTheWalkLeft() {
        for (const Seen& s : seen_) {
            const std::vector<std::uint8_t> now(s.data, s.data + s.before.size());
            EXPECT_EQ(Hex(now), Hex(s.before))
                << "page " << s.page << " \"" << s.label << "\" showed \""
                << support::Readable(s.shown) << "\"";
        }
        // Nor anywhere else: the image is what was loaded or read.
        EXPECT_FALSE(App().HasUnsavedChanges());
        EXPECT_EQ(presenter.Bells(), bells_) << "a typed character was refused";
    }

    // Pre: Start has made the PC of the run.
    int RunWithFeeder() {
        KeyFeeder feeder(pc->Keys());
        feeder_ = &feeder;
        pc->AddSource(feeder);
        const int status = RunProgram();
        pc->RemoveSource(feeder);
        feeder_ = nullptr;
        return status;
    }

    std::size_t FieldsSeen(int page) const {
        return static_cast<std::size_t>(std::count_if(
            seen_.begin(), seen_.end(), [page](const Seen& s) { return s.page == page; }));
    }

    std::vector<Seen> seen_;
    defs::DataImage start_;
    int bells_ = 0;
    KeyFeeder* feeder_ = nullptr;
};

TEST_F(ShownValuesTest, TypingTheShippedConfigurationAsShownChangesNoByte) {
    Start({"/c1", "/T"});
    Walk({1, 2, 3, 4, 5, kRadioPage});
    EXPECT_EQ(RunWithFeeder(), 0);
    for (int page = 1; page <= kRadioPage; ++page)
        EXPECT_GT(FieldsSeen(page), 0u) << "page " << page << " was not walked";
}

// The telephone sends the records in use; a read leaves the others zero,
// which is not the telephone's data (a zero name byte shows as the
// inverted question mark, which no key gives). A telephone that sends
// every record shows all four.
TEST_F(ShownValuesTest, TypingWhatTheTelephoneSentAsShownChangesNoByte) {
    struct Case {
        const char* what;
        std::vector<int> sent;
    };
    for (const Case& c : {Case{"the records in use", {}}, Case{"every record", {0, 1, 2, 3}}}) {
        SCOPED_TRACE(c.what);
        seen_.clear();
        faults.country_records = c.sent;
        Start({"/c1", "/T"});
        std::vector<int> pages{1};
        for (std::size_t k = 0; k < sim::kCountryRecords; ++k)
            if (!c.sent.empty() || sim::CountryRecordInUse(memory, k))
                pages.push_back(static_cast<int>(k) + 2);
        pages.push_back(kRadioPage);
        script->When("CUSTOMER DATA", [this] { Key(0, scan::F2); });
        script->When("Reading Country Data", [] {});
        script->When("CUSTOMER DATA", [this] { AltKey('G'); });
        script->When("Reading Radio Parameters", [] {});
        Walk(pages);
        EXPECT_EQ(RunWithFeeder(), 0);
        for (int page : pages) EXPECT_GT(FieldsSeen(page), 0u) << "page " << page;
    }
}

}  // namespace
}  // namespace etacs::e2e
