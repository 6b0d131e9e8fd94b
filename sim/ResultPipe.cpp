// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultPipe.h"

namespace tavolix {

ResultPipe::ResultPipe(Take take) : take_(std::move(take)), thread_([this] { run(); }) {}

ResultPipe::~ResultPipe()
{
    finish();
}

// Copies the results, so the caller may reuse its buffer at once. Never waits for the player:
// pieces queue up without a bound.
void ResultPipe::give(std::span<const Number> results, double shareRead)
{
    Piece piece{std::vector<Number>(results.begin(), results.end()), shareRead};
    {
        const std::lock_guard lock(mutex_);
        pieces_.push_back(std::move(piece));
    }
    given_.notify_one();
}

void ResultPipe::finish()
{
    {
        const std::lock_guard lock(mutex_);
        finished_ = true;
    }
    given_.notify_one();
    // A second call, such as the destructor's after an explicit finish(), finds nothing to join.
    if (thread_.joinable()) {
        thread_.join();
    }
}

void ResultPipe::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        given_.wait(lock, [this] { return !pieces_.empty() || finished_; });
        // Pieces still queued at finish() are played first, as only an empty queue ends the loop.
        if (pieces_.empty()) {
            return;  // finished, and every piece taken
        }
        Piece piece = std::move(pieces_.front());
        pieces_.pop_front();
        // Unlocked while the piece is played, so give() can add more meanwhile.
        lock.unlock();
        take_(piece.results, piece.shareRead);
        lock.lock();
    }
}

}  // namespace tavolix
