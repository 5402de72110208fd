// Runs a fuzz target without the fuzzer, as part of the test suite: the
// files named on the command line (a folder stands for the files in it, in
// the order of their names), then a fixed number of inputs mutated from
// them by a seeded generator, so every run tests the same inputs.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

class Generator {
public:
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : Next() % n; }

private:
    std::uint32_t state_ = 0x2545F491;
};

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> input, Generator& g) {
    const std::size_t edits = 1 + g.Below(8);
    for (std::size_t i = 0; i < edits; ++i) {
        switch (g.Below(4)) {
        case 0:
            if (!input.empty()) input[g.Below(input.size())] = static_cast<std::uint8_t>(g.Next());
            break;
        case 1:
            input.insert(input.begin() + static_cast<long>(g.Below(input.size() + 1)),
                         static_cast<std::uint8_t>(g.Next()));
            break;
        case 2:
            if (!input.empty())
                input.erase(input.begin() + static_cast<long>(g.Below(input.size())));
            break;
        default:
            if (!input.empty()) input.resize(g.Below(input.size() + 1));
            break;
        }
    }
    return input;
}

// The file, or the files of the folder; false when one cannot be read.
bool ReadSeeds(const std::filesystem::path& path, std::vector<std::vector<std::uint8_t>>& seeds) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path, error)) {
        for (const auto& entry : std::filesystem::directory_iterator(path, error))
            if (entry.is_regular_file()) files.push_back(entry.path());
        if (error) return false;
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return false;
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<std::uint8_t>> seeds;
    int rounds = 2000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0) {
            rounds = std::atoi(arg.c_str() + 9);
            continue;
        }
        if (!ReadSeeds(arg, seeds)) {
            std::fprintf(stderr, "cannot read %s\n", arg.c_str());
            return 2;
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    for (const auto& s : seeds) LLVMFuzzerTestOneInput(s.data(), s.size());
    Generator g;
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::uint8_t> input = Mutate(seeds[g.Below(seeds.size())], g);
        // Now and then an input of pure noise.
        if (g.Below(8) == 0) {
            input.resize(g.Below(600));
            for (auto& b : input) b = static_cast<std::uint8_t>(g.Next());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu seeds and %d mutated inputs ran\n", seeds.size(), rounds);
    return 0;
}
