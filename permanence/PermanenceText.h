// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Number.h"

namespace tavolix {

// One series of coups in a permanence file: a day at a table, or all of a
// file that does not divide its numbers.
struct PermanenceSession {
    std::vector<Number> numbers;  // in the file's order; ResetMark where a "Reset" stands
    // Where a new line of the file began within the numbers (index of its
    // first number), in files that hold several numbers on a line.
    std::vector<std::size_t> lineStarts;
    // From a block's own header line, as written there.
    std::string casino;
    std::string table;
    std::string date;
    std::uint64_t line = 0;  // of the file, where the session begins
};

// Why a file was not read. Nothing of a refused file is used.
struct PermanenceFailure {
    enum class Fault {
        Empty,           // no number in it
        OnlyResets,      // resets, and no number among them
        TooLarge,        // more than PermanenceText::MaxBytes
        OutOfRange,      // a whole number past 36
        AmericanZero,    // "00": a wheel with a double zero
        NotANumber,      // text where a number belongs
        Decimal,         // a decimal where a number belongs
        NoNumberColumn,  // a header names no number column, and several columns hold numbers
        Contradiction,   // a colour or chance column, or a word beside the number, says otherwise
        BadJson,         // JSON that is neither an array of numbers nor of objects with "number"
    };
    Fault fault = Fault::Empty;
    std::uint64_t line = 0;    // from 1; 0 for the whole file
    std::uint64_t column = 0;  // in characters, from 1
    std::string text;          // the token, shortened when long
    std::string columnName;    // the column that contradicts its number; empty for a word beside it
};

// Reads the permanences that casinos and trackers publish, whatever their
// layout:
// - lists of numbers separated by blanks, tabs, "," or ";", over many lines
//   or on one, or one number per line under an optional header line
//   ("Zahl", "Number", ...); a blank line begins a new session;
// - CSV with a header naming the number column ("Number", "Winning Number",
//   "Zahl", "Nummer", or "Coup" when none of those is there, in any case)
//   beside others, separated by ",", ";" or tab, fields quoted or not; a
//   colour, even/odd or manque/passe column must agree with its number;
// - JSON: an array of numbers, or of objects with a "number" field;
// - blocks, each under a header line that names casino, table and date
//   ("Spielbank Wiesbaden, Tisch 5, 19.04.2024"), or a date alone, each a
//   session: a list, or a table with its own header ("Uhrzeit⇥Zahl⇥Farbe")
//   as copied from a casino's page.
// A number may have the words of its chances after it on its line ("28
// schwarz"); they must agree with it. A CSV's date column ("Datum", "Date")
// gives each session the date of its first row.
// In lists, "#" begins a comment; in lists and in a CSV number column "R"
// or "Reset" stands for the player's "Reset". The text may be UTF-8 (with or without byte-order mark), UTF-16
// with one, or Latin-1, with any line ends (TextDecoding).
class PermanenceText {
public:
    static constexpr Number ResetMark = -1;
    // Larger files are refused unread: some 30 million numbers.
    static constexpr std::size_t MaxBytes = 64U << 20U;
    static constexpr std::size_t MaxShown = 40;

    enum class Layout { Lists, Column, Table, Json, Blocks };

    struct Result {
        Layout layout = Layout::Lists;
        std::vector<PermanenceSession> sessions;  // sessions with numbers only
        std::optional<PermanenceFailure> failure;
        // All numbers of all sessions, in order.
        std::size_t numbers() const;
    };

    // Takes the numbers of a file as they are read: each piece in order,
    // with the share of the text read so far (from 0 to 1).
    using Feed = std::function<void(std::span<const Number> numbers, double shareRead)>;
    // Numbers come in pieces of about this many.
    static constexpr std::size_t FeedPiece = 16384;

    // `feed`, when given, receives every number of the sessions, session
    // after session, while the text is read (CSV and JSON: after it). When
    // the read fails, what it received counts for nothing.
    static Result read(std::string_view bytes, const Feed& feed = {});
    // The file's bytes, up to one more than MaxBytes (a larger file is
    // refused unread); false when reading failed (errno says why).
    static bool load(std::FILE* file, std::string& bytes);
};

}  // namespace tavolix
