#pragma once

#include <cstdio>
#include <vector>

#include "core/Game.h"

namespace tavolix {

// Writes one CSV row per coup:
//   coup,number,stake,win,net_staked,balance,next_bet
// next_bet lists the numbers marked for the coming coup, ascending, separated
// by single blanks. Rows are gathered in a buffer and written in blocks.
class CsvWriter {
public:
    static constexpr const char* Header = "coup,number,stake,win,net_staked,balance,next_bet\n";

    explicit CsvWriter(std::FILE* out);

    void header();
    void row(const Game& game, const CoupOutcome& coup)
    {
        if (buffer_.size() - used_ < MaxRow) {
            drain();
        }
        appendRow(game, coup);
    }

    // Writes what is buffered; false when the output failed (now or before).
    bool flush();
    bool failed() const { return failed_; }

private:
    static constexpr std::size_t MaxRow = 256;

    void appendRow(const Game& game, const CoupOutcome& coup);
    void drain();

    std::FILE* out_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace tavolix
