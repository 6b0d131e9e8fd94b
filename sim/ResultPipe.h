// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// Hands results, in pieces as a file is read, to a thread of its own that
// plays them: the reading and the play then share two cores. The pieces
// are taken in the order they were given.
class ResultPipe {
public:
    // Takes one piece, with the share of the file read with it.
    using Take = std::function<void(std::span<const Number> results, double shareRead)>;

    explicit ResultPipe(Take take);
    // finish()
    ~ResultPipe();
    ResultPipe(const ResultPipe&) = delete;
    ResultPipe& operator=(const ResultPipe&) = delete;

    void give(std::span<const Number> results, double shareRead);
    // Waits until every piece given is taken, and ends the thread.
    void finish();

private:
    struct Piece {
        std::vector<Number> results;
        double shareRead = 0;
    };

    void run();

    Take take_;
    std::mutex mutex_;
    std::condition_variable given_;
    std::deque<Piece> pieces_;
    bool finished_ = false;
    std::thread thread_;
};

}  // namespace tavolix
