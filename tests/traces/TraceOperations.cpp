#include "TraceOperations.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "sim/Memory.h"
#include "sim/SimLine.h"

namespace etacs::traces {

namespace {

namespace fs = std::filesystem;

// The image as the simulated telephone's memory holds it.
defs::DataImage ImageOf(const sim::Memory& memory) {
    defs::DataImage image;
    std::copy(memory.customer.begin(), memory.customer.end(), image.CustomerData.begin());
    for (std::size_t r = 0; r < defs::kCountryRecords; ++r)
        std::copy(memory.country[r].begin(), memory.country[r].end(), image.CountryData[r].begin());
    std::copy(memory.radio.begin(), memory.radio.end(), image.RadioParameters.begin());
    return image;
}

constexpr defs::AreaSet kData{defs::CustomerArea, defs::CountryArea};

std::vector<std::uint8_t> Bytes(const defs::DataImage& image) {
    std::vector<std::uint8_t> bytes(image.CustomerData.begin(), image.CustomerData.end());
    for (const auto& record : image.CountryData)
        bytes.insert(bytes.end(), record.begin(), record.end());
    bytes.insert(bytes.end(), image.RadioParameters.begin(), image.RadioParameters.end());
    return bytes;
}

std::string FolderText(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(e.path());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const fs::path& name : names) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream contents;
        contents << in.rdbuf();
        text += name.filename().string() + ":\n" + contents.str() + "\n";
    }
    return text;
}

void Nothing(const fs::path&) {}

}  // namespace

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"read", Nothing, [](app::ServiceApp& a) { a.ReadTelephone(kData); }},
        {"program", Nothing,
         [](app::ServiceApp& a) {
             // What the telephone holds with a new lock code, own number
             // and country record: what a technician programs.
             sim::Memory memory = sim::DefaultMemory();
             memory.customer[20] ^= 0x0F;
             memory.customer[30] ^= 0x33;
             memory.country[1][5] ^= 0xFF;
             a.Image = ImageOf(memory);
             a.ProgramTelephone(kData);
         }},
        {"compare", Nothing,
         [](app::ServiceApp& a) {
             a.Image = ImageOf(sim::DefaultMemory());
             a.CompareWithTelephone(kData);
         }},
        {"esn", Nothing, [](app::ServiceApp& a) { a.ShowEsn(); }},
        {"short-numbers-save", Nothing, [](app::ServiceApp& a) { a.SaveShortNumbers(); }},
        {"short-numbers-write",
         [](const fs::path& folder) {
             std::ofstream(folder / "SHORTNO1.TXT") << "001 ANNA 0123456\r\n"
                                                       "007 SERVICE *99#\r\n"
                                                       "150 B 4711\r\n";
         },
         [](app::ServiceApp& a) { a.WriteShortNumbers(false); }},
        {"short-numbers-clear", Nothing, [](app::ServiceApp& a) { a.WriteShortNumbers(true); }},
    };
    return operations;
}

// The status line tells the time of the last result, which is the virtual
// clock's against the simulated telephone and the wall clock's against a
// replay: the screens are the same when all else is.
std::vector<std::string> WithoutTimeOfDay(std::vector<std::string> screens) {
    static const std::regex time_of_day("[0-9]{2}:[0-9]{2}:[0-9]{2}");
    for (std::string& screen : screens) {
        const std::size_t last_row = screen.rfind('\n', screen.size() >= 2 ? screen.size() - 2 : 0);
        const std::size_t from = last_row == std::string::npos ? 0 : last_row + 1;
        screen = screen.substr(0, from) +
                 std::regex_replace(screen.substr(from), time_of_day, "hh:mm:ss");
    }
    return screens;
}

Outcome RunOperation(const Operation& op, platform::Clock& clock, platform::SerialLine& line) {
    Outcome outcome;
    {
        support::ServiceRig rig(clock, line);
        if (!rig.Opened()) {
            outcome.error = true;
            return outcome;
        }
        // The telephone's display comes first, as on a bench.
        rig.Machine().Delay(500);
        op.run(rig.App());
        rig.App().FinishPause();
        outcome.error = rig.SawError();
        outcome.screens = WithoutTimeOfDay(rig.Answered());
        outcome.image = Bytes(rig.App().Image);
    }
    outcome.files = FolderText(fs::current_path());
    return outcome;
}

namespace {

struct Crossed {
    std::uint8_t byte;
    std::size_t line;
};

// The bytes of one direction, in order.
std::vector<Crossed> BytesOf(const platform::ParsedTrace& trace, platform::TraceEventKind kind) {
    std::vector<Crossed> bytes;
    for (const platform::TraceEvent& e : trace.events) {
        if (e.kind == kind) bytes.push_back({e.c.byte, e.line});
    }
    return bytes;
}

std::string Said(const std::vector<Crossed>& bytes, std::size_t i) {
    if (i >= bytes.size()) return "nothing more";
    char text[32];
    std::snprintf(text, sizeof text, "%02X on line %zu", bytes[i].byte, bytes[i].line);
    return text;
}

std::string FirstDifference(const std::vector<Crossed>& x, const std::vector<Crossed>& y,
                            const char* what) {
    for (std::size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        if (i < x.size() && i < y.size() && x[i].byte == y[i].byte) continue;
        return std::string(what) + " byte " + std::to_string(i) + ": " + Said(x, i) +
               " where the other has " + Said(y, i);
    }
    return {};
}

}  // namespace

std::string FirstByteDifference(const platform::ParsedTrace& a, const platform::ParsedTrace& b) {
    if (!a.error.empty() || !b.error.empty()) return a.error + b.error;
    using K = platform::TraceEventKind;
    const std::string pc =
        FirstDifference(BytesOf(a, K::FromPc), BytesOf(b, K::FromPc), "the PC's");
    if (!pc.empty()) return pc;
    return FirstDifference(BytesOf(a, K::FromPhone), BytesOf(b, K::FromPhone), "the telephone's");
}

std::string FirstMomentDifference(const platform::ParsedTrace& a, const platform::ParsedTrace& b,
                                  std::int64_t within_us, MomentDistance& seen) {
    seen = {};
    auto moments = [](const platform::ParsedTrace& trace) {
        std::vector<std::pair<std::int64_t, std::size_t>> at;
        for (const platform::TraceEvent& e : trace.events)
            if (e.kind == platform::TraceEventKind::FromPc) at.emplace_back(e.at_us, e.line);
        return at;
    };
    const auto x = moments(a);
    const auto y = moments(b);
    if (x.size() != y.size()) return "not the same bytes";
    std::string first;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const std::int64_t gap_apart =
            std::abs((x[i].first - x[i - 1].first) - (y[i].first - y[i - 1].first));
        seen.widest_gap_us = std::max(seen.widest_gap_us, gap_apart);
        seen.widest_from_first_us =
            std::max(seen.widest_from_first_us,
                     std::abs((x[i].first - x[0].first) - (y[i].first - y[0].first)));
        if (gap_apart <= within_us || !first.empty()) continue;
        first = "the PC's byte " + std::to_string(i) + " (line " + std::to_string(x[i].second) +
                " and line " + std::to_string(y[i].second) + ") went out " +
                std::to_string(gap_apart) + " us apart from the one before it";
    }
    return first;
}

Outcome ExpectedOutcome(const Operation& op, const fs::path& folder) {
    fs::create_directories(folder);
    op.prepare(folder);
    const InFolder in(folder);
    platform::VirtualClock clock;
    sim::SimLine line;
    return RunOperation(op, clock, line);
}

}  // namespace etacs::traces
