#pragma once

#include <atomic>
#include <cstdio>
#include <string>

#include "CsvWriter.h"
#include "core/Game.h"
#include "stats/SessionStatistics.h"

namespace tavolix {

// Plays permanence files through the game, one series per file: before
// every file after the first the game does what "Reset" does, while the
// balance, the net amount staked and the coup counter carry on. A reset
// token in a file ("R", as an exported evening has them) does the same at
// its place.
class Backtest {
public:
    explicit Backtest(std::int32_t startBalance);

    // Plays one file ("-" for standard input). On an unreadable file or a
    // token that is not a number from 0 to 36, writes one line to `errors`
    // and returns false; the coups before it stay played.
    // `bytesDone` and `coupsDone`, when given, are advanced as it goes.
    bool playFile(const std::string& path, CsvWriter* csv, std::FILE* errors,
                  std::atomic<std::uint64_t>* bytesDone = nullptr, std::atomic<std::uint64_t>* coupsDone = nullptr);

    const Game& game() const { return game_; }
    const SessionStatistics& statistics() const { return statistics_; }

private:
    Game game_;
    SessionStatistics statistics_;
    int series_ = 0;
};

}  // namespace tavolix
