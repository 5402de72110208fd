#pragma once
// A file name of the running test's own: ctest runs tests side by side, and
// two of them must never share a file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace etacs::support {

inline std::string OwnTestFile(const std::string& prefix, const std::string& extension) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return ::testing::TempDir() + prefix + "_" + std::to_string(getpid()) + "_" + name + extension;
}

}  // namespace etacs::support
