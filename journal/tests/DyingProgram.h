// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>

namespace tavolix::test {

// A second program that records an evening and dies without ending it, for
// the journal's tests on Windows, which has no fork: this test program
// again, run as a process of its own that does only that. It records into
// ROOT/data/tavolix, says its evening's id and dies when told to.
class DyingProgram {
public:
    explicit DyingProgram(const std::filesystem::path& root);
    // Lets it die if it still lives.
    ~DyingProgram();
    DyingProgram(const DyingProgram&) = delete;
    DyingProgram& operator=(const DyingProgram&) = delete;

    // Its evening's id once it has recorded (0 when it could not).
    std::int64_t evening();
    // Tells it to die and waits until it is gone; whether it went.
    bool die();

private:
    std::filesystem::path root_;
    void* process_ = nullptr;
};

}  // namespace tavolix::test
