#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/HeldText.h"

namespace tavolix {

// A progress line on a terminal while a long run works: share done, coups
// per second and the time left. It appears only once the run has taken more
// than about a second, redraws a few times a second from a thread of its
// own, and is wiped when the run ends.
class ProgressBar {
public:
    // `done` counts towards `total` (coups, or bytes of input); `coups`
    // counts the coups played, for the speed.
    ProgressBar(std::FILE* terminal, std::uint64_t total, const std::atomic<std::uint64_t>& done,
                const std::atomic<std::uint64_t>& coups);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // A stream for lines that must not be glued to the progress line: they
    // are held while the bar runs and reach the terminal once it is wiped.
    std::FILE* messages() const { return messages_.stream() != nullptr ? messages_.stream() : terminal_; }

    // The line as drawn, for a share done, a speed and a time left.
    static std::string line(double shareDone, double coupsPerSecond, double secondsLeft);

private:
    void draw(double seconds);
    void run();

    std::FILE* terminal_;
    std::uint64_t total_;
    const std::atomic<std::uint64_t>& done_;
    const std::atomic<std::uint64_t>& coups_;
    std::chrono::steady_clock::time_point start_;
    HeldText messages_;
    // Whether the terminal erases with "\033[K"; else the line is
    // overwritten with blanks as wide as the widest drawn.
    bool erases_;
    std::size_t width_ = 0;
    bool drawn_ = false;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace tavolix
