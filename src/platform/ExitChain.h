#pragma once
// Steps registered at start, run in reverse order at the end of the program,
// so the terminal and the serial ports are always put back.

#include <functional>
#include <string>
#include <vector>

namespace etacs::platform {

class ExitChain {
public:
    using Step = std::function<void()>;

    ExitChain() = default;
    ExitChain(const ExitChain&) = delete;
    ExitChain& operator=(const ExitChain&) = delete;
    ~ExitChain() { Run(); }

    // Returns a handle for Unregister.
    int Register(std::string name, Step step);
    // A step that has unlinked itself is not run.
    void Unregister(int handle);
    // Runs every registered step once, newest first; later calls do nothing
    // more. A step may register or unregister others while the chain runs.
    void Run();
    // For tests: names of the registered steps, oldest first.
    std::vector<std::string> Names() const;

private:
    struct Entry {
        int handle;
        std::string name;
        Step step;
    };
    std::vector<Entry> steps_;
    int next_handle_ = 1;
};

}  // namespace etacs::platform
