// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "permanence/PermanenceText.h"
#include "stats/PermanenceWarnings.h"

namespace tavolix {

// A permanence file read whole for play (PermanenceText), with what it may
// still be wrong about (PermanenceWarnings), and what is said about both:
// in the command line's words or in German for the window.
class PermanenceInput {
public:
    // Its sessions one after the other, oldest first (`newestFirst`: the
    // file lists the newest number first, and is turned round).
    std::vector<Number> numbers;
    std::vector<PermanenceSession> sessions;
    std::vector<PermanenceWarning> warnings;
    std::uint64_t bytes = 0;

    // Reads `path` ("-": standard input). On failure nothing is read, and
    // failure() or systemError() says why.
    bool read(const std::string& path, bool newestFirst);
    // The same from a file already open, which stays open. With `feed`,
    // the numbers go to it rather than into `numbers`, which stays empty:
    // while the file is read, or, to be turned round, once it is read.
    bool read(std::FILE* file, bool newestFirst, const PermanenceText::Feed& feed = {});
    // Turns what was read round, as read() with the other `newestFirst`
    // would have given it; the warnings follow (an overlap is found from
    // its other end).
    void turnRound();
    const std::optional<PermanenceFailure>& failure() const { return failure_; }
    // Without failure(): the system's error, and whether opening (rather
    // than reading) failed.
    int systemError() const { return systemError_; }
    bool openFailed() const { return openFailed_; }

    // Sessions read from a file that lists the newest number first, turned
    // round to be played: the last session first, each from its end.
    static void turnRound(std::vector<PermanenceSession>& sessions);

    // After read(): why the file was not read, or what it may still be
    // wrong about, on `errors` in the command line's words, in the
    // program's language (Catalogue).
    void report(std::FILE* errors, const std::string& shownName) const;

    // The command line's line for each: "FILE:LINE:COLUMN: ..." for a
    // place in the file, "tavolix-sim: ..." otherwise.
    static std::string english(const PermanenceFailure& failure, const std::string& shownName);
    static std::string english(const PermanenceWarning& warning, const std::string& shownName);
    // The window's sentence for each, naming the file.
    static std::string german(const PermanenceFailure& failure, const std::string& path);
    static std::string german(const PermanenceWarning& warning, const std::string& path);
    // After read(): its warnings in the window's words, naming the file.
    std::vector<std::string> germanWarnings(const std::string& path) const;
    // After a failed read(): why, in the window's words, naming the file.
    std::string refusal(const std::string& path) const;

private:
    // The numbers (to `feed`, when given) and warnings of the sessions.
    void settle(const PermanenceText::Feed& feed = {});

    std::optional<PermanenceFailure> failure_;
    int systemError_ = 0;
    bool openFailed_ = false;
};

}  // namespace tavolix
