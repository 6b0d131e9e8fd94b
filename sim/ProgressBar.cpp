/*
 * Draws a progress line from a thread that the constructor starts and the destructor ends. That
 * thread reads the caller's two counters, turns them into a share, a speed and a time left, and
 * rewrites the same terminal line. It holds the mutex except while waiting, so a stop request
 * falls between two draws. The counters must outlive the bar, which keeps references to them.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Catalogue.h"
#include "platform/Terminal.h"

namespace tavolix {

namespace {
constexpr auto Delay = std::chrono::milliseconds(1000);
constexpr auto Interval = std::chrono::milliseconds(250);
constexpr int BarWidth = 30;

// Scales to one decimal from a thousand up: 2500000 gives 2.5 and "M", 1500 gives 1.5 and "k".
std::string humanRate(double perSecond)
{
    if (perSecond >= 1e6) {
        return Catalogue::decimal(perSecond / 1e6, 1) + "M";
    }
    if (perSecond >= 1e3) {
        return Catalogue::decimal(perSecond / 1e3, 1) + "k";
    }
    return Catalogue::decimal(perSecond, 0);
}
}  // namespace

// The thread is the last member, so everything run() uses is built before it starts.
ProgressBar::ProgressBar(std::FILE* terminal, std::uint64_t total, const std::atomic<std::uint64_t>& done,
                         const std::atomic<std::uint64_t>& coups)
    : terminal_(terminal), total_(total), done_(done), coups_(coups), start_(std::chrono::steady_clock::now()),
      erases_(Terminal::erasesToLineEnd(terminal)), thread_([this] { run(); })
{
}

ProgressBar::~ProgressBar()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // After the join no draw can follow, so the drawing state is read here without the lock.
    thread_.join();
    if (drawn_) {
        if (erases_) {
            std::fprintf(terminal_, "\r\033[K");
        } else {
            std::fprintf(terminal_, "\r%s\r", std::string(width_, ' ').c_str());
        }
    }
    // Held lines go out only after the wipe, so they start on an empty line.
    const std::string held = messages_.take();
    Terminal::write(terminal_, held);
    std::fflush(terminal_);
}

std::string ProgressBar::line(double shareDone, double coupsPerSecond, double secondsLeft)
{
    shareDone = std::clamp(shareDone, 0.0, 1.0);
    // Rounds down: a share of 0.5 gives 15 of 30 marks, and the last appears only at 1.0.
    const int filled = static_cast<int>(shareDone * BarWidth);
    // Appended piece by piece: GCC 12 at -O3 without link-time optimisation
    // (the Windows build) warns falsely about "[" + std::string(...).
    std::string bar = "[";
    bar.append(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BarWidth - filled), '.');
    bar += ']';
    const long left = static_cast<long>(secondsLeft + 0.5);
    return bar + Catalogue::format(Text::ProgressLine, shareDone * 100.0, humanRate(coupsPerSecond).c_str(), left / 60,
                                   left % 60);
}

// Called with the lock held and about a second or more elapsed, so the division by `seconds` is
// sound.
void ProgressBar::draw(double seconds)
{
    const auto done = static_cast<double>(done_.load(std::memory_order_relaxed));
    const auto coups = static_cast<double>(coups_.load(std::memory_order_relaxed));
    const double share = total_ == 0 ? 0.0 : done / static_cast<double>(total_);
    // Assumes the pace so far holds: 10 s for a share of 0.25 leaves 30 s.
    const double left = share > 0.0 ? seconds * (1.0 - share) / share : 0.0;
    std::string text = line(share, coups / seconds, left);
    if (erases_) {
        text += "\033[K";
    } else {
        width_ = std::max(width_, text.size());
        // Padding to the widest line covers the remains of a longer one.
        text.resize(width_, ' ');
    }
    std::fprintf(terminal_, "\r%s", text.c_str());
    std::fflush(terminal_);
    drawn_ = true;
}

void ProgressBar::run()
{
    std::unique_lock lock(mutex_);
    if (wake_.wait_until(lock, start_ + Delay, [this] { return stop_; })) {
        return;  // finished within a second: nothing drawn
    }
    while (!stop_) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
        draw(elapsed.count());
        // A stop wakes this at once, so the destructor need not sit out the interval.
        wake_.wait_for(lock, Interval, [this] { return stop_; });
    }
}

}  // namespace tavolix
