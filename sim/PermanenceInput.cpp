// SPDX-License-Identifier: GPL-3.0-or-later
#include "PermanenceInput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "Catalogue.h"
#include "journal/SystemErrorText.h"
#include "platform/Terminal.h"
#include "platform/Utf8Path.h"

namespace tavolix {

namespace {

using Fault = PermanenceFailure::Fault;
using Kind = PermanenceWarning::Kind;

// Line and column lead the message, as in "p.txt:3:7: ".
std::string place(const PermanenceFailure& f, const std::string& name)
{
    return name + ":" + std::to_string(f.line) + ":" + std::to_string(f.column) + ": ";
}

std::string fixed(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Formats with a point first and then swaps it: 2.7027 with two digits gives "2,70".
std::string decimalComma(double value, int digits)
{
    std::string text = fixed(value, digits);
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

// A chance: "1 in N" where it is small.
std::string oneIn(double p)
{
    return p <= 0 ? "less than 1 in 10^300" : "1 in " + fixed(std::round(1.0 / p), 0);
}

// The German counterpart of oneIn: 0.004 gives "1 zu 250". A chance that has come out as zero has
// no reciprocal, so it gets fixed words instead.
std::string einsZu(double p)
{
    return p <= 0 ? "weniger als 1 zu 10^300" : "1 zu " + fixed(std::round(1.0 / p), 0);
}

}  // namespace

// Opens the path, or takes standard input for "-", and leaves the reading to the overload for an
// open file. Only a file opened here is closed here; standard input stays open.
bool PermanenceInput::read(const std::string& path, bool newestFirst)
{
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : Utf8Path::open(path, "rb");
    if (file == nullptr) {
        // Zero in systemError_ means no system error to report(), so a failure that left errno at
        // zero is stored as EIO.
        systemError_ = errno != 0 ? errno : EIO;
        openFailed_ = true;
        return false;
    }
    // The local variable hides the method's name, so the call has to go through this.
    const bool read = this->read(file, newestFirst);
    if (!standardInput) {
        std::fclose(file);
    }
    return read;
}

// Loads the whole content, parses it into sessions and derives warnings and numbers from them. A
// feed gets the numbers during parsing when they stand oldest first; otherwise they must be turned
// round before settle() may pass them on. On false, either systemError_ or failure_ holds the
// reason, and the sessions have not been replaced.
bool PermanenceInput::read(std::FILE* file, bool newestFirst, const PermanenceText::Feed& feed)
{
    std::string content;
    if (!PermanenceText::load(file, content)) {
        systemError_ = errno != 0 ? errno : EIO;
        return false;
    }
    // Set before parsing, so the size is known for a refused text too.
    bytes = content.size();
    const bool feedWhileReading = feed && !newestFirst;
    // With newestFirst the parser gets an empty feed, since numbers handed out now would be played
    // in the wrong order.
    PermanenceText::Result result = PermanenceText::read(content, feedWhileReading ? feed : PermanenceText::Feed{});
    if (result.failure) {
        failure_ = result.failure;
        return false;
    }
    sessions = std::move(result.sessions);
    if (newestFirst) {
        turnRound(sessions);
    }
    if (feedWhileReading) {
        // The feed has already had the numbers, so only the warnings remain to be found and the
        // flat list stays empty.
        warnings = PermanenceWarnings::of(sessions);
        numbers.clear();
    } else {
        settle(feed);
    }
    return true;
}

// Reverses sessions that have already been read. Warnings name sessions and positions, and the
// flat list follows the order, so both are derived again.
void PermanenceInput::turnRound()
{
    turnRound(sessions);
    settle();
}

// Derives what depends on the final order of the sessions. With a feed each session goes out in
// one call and the flat list stays empty; without one, the list joins the numbers of all sessions
// in order.
void PermanenceInput::settle(const PermanenceText::Feed& feed)
{
    numbers.clear();
    if (feed) {
        // The numbers first: they are played while the warnings are found.
        for (const PermanenceSession& session : sessions) {
            feed(session.numbers, 1.0);
        }
        warnings = PermanenceWarnings::of(sessions);
        return;
    }
    warnings = PermanenceWarnings::of(sessions);
    // Counted first so that the list is allocated once.
    std::size_t count = 0;
    for (const PermanenceSession& session : sessions) {
        count += session.numbers.size();
    }
    numbers.reserve(count);
    for (const PermanenceSession& session : sessions) {
        numbers.insert(numbers.end(), session.numbers.begin(), session.numbers.end());
    }
}

// Writes one kind of message at most: a refused text comes before a system error, and warnings
// appear only when neither is set. With none of the three, nothing is written.
void PermanenceInput::report(std::FILE* errors, const std::string& shownName) const
{
    // In German the window's sentences, after the program's name.
    const bool inGerman = Catalogue::language() == Catalogue::Language::German;
    if (failure_) {
        // The German sentences carry no program name because refusal() uses them as well; the
        // English ones begin with it already.
        Terminal::write(errors, (inGerman ? "tavolix-sim: " + german(*failure_, shownName)
                                          : english(*failure_, shownName)) + "\n");
    } else if (systemError_ != 0) {
        Catalogue::print(errors, openFailed_ ? Text::CannotOpenFile : Text::CannotReadFile, shownName.c_str(),
                         Catalogue::systemError(systemError_).c_str());
    } else {
        for (const PermanenceWarning& warning : warnings) {
            Terminal::write(errors, (inGerman ? Catalogue::text(Text::WarningPrefix) + german(warning, shownName)
                                              : english(warning, shownName)) + "\n");
        }
    }
}

// Faults of the whole file name just the file; those tied to a spot start with place(). The switch
// has no default, so the empty text at the end is left for a value that no case names.
std::string PermanenceInput::english(const PermanenceFailure& f, const std::string& name)
{
    switch (f.fault) {
    case Fault::Empty:
        return "tavolix-sim: '" + name + "' holds no roulette number";
    case Fault::OnlyResets:
        return "tavolix-sim: '" + name + "' holds no number, only resets";
    case Fault::TooLarge:
        // Shifting by 20 bits divides by 1048576, turning bytes into whole MiB.
        return "tavolix-sim: '" + name + "' is larger than " + std::to_string(PermanenceText::MaxBytes >> 20U) +
               " MiB, more than a permanence can be";
    case Fault::OutOfRange:
    case Fault::NotANumber:
        return place(f, name) + "'" + f.text + "' is not a roulette number (0-36)";
    case Fault::Decimal:
        return place(f, name) + "'" + f.text + "' is a decimal, not a roulette number (0-36)";
    case Fault::AmericanZero:
        return place(f, name) + "'" + f.text +
               "' is the double zero of an American wheel; only the single-zero wheel is supported";
    case Fault::NoNumberColumn:
        return place(f, name) +
               "the header names no number column (Number, Winning Number, Zahl or Coup), and several columns hold "
               "numbers";
    case Fault::Contradiction:
        // Without a column name the contradiction is with the preceding number, not with the
        // number of the same row.
        if (f.columnName.empty()) {
            return place(f, name) + "'" + f.text + "' contradicts the number before it";
        }
        return place(f, name) + "'" + f.text + "' in column '" + f.columnName + "' contradicts the number of its row";
    case Fault::BadJson:
        return place(f, name) + "not a JSON array of numbers or of objects with a \"number\" field";
    }
    return {};
}

std::string PermanenceInput::english(const PermanenceWarning& w, const std::string& name)
{
    const std::string head = "tavolix-sim: warning: '" + name + "': ";
    switch (w.kind) {
    case Kind::Overlap:
        // Session and position count from zero, the message from one: session 0, position 36 reads
        // "session 1, from number 37".
        return head + std::to_string(w.length) + " numbers repeat the " + std::to_string(w.length) +
               " before them (session " + std::to_string(w.session + 1) + ", from number " +
               std::to_string(w.position + 1) + "): pages that overlap? Read all the same";
    case Kind::LineBreakRepeats:
        // 12 of 200 line breaks print as 6.00 %. The 2.70 % beside it is 100 / 37, the chance that
        // a fair wheel repeats the number before.
        return head + "the same number on both sides of " + std::to_string(w.count) + " of " + std::to_string(w.of) +
               " line breaks (" + fixed(100.0 * static_cast<double>(w.count) / static_cast<double>(w.of), 2) +
               " % against 2.70 % on a fair wheel; as many or more: " + oneIn(w.p) + ")";
    case Kind::ZeroShare:
        return head + std::to_string(w.count) + " zeros in " + std::to_string(w.of) + " numbers against " +
               fixed(w.expected, 1) + " on a fair wheel (as far off: " + oneIn(w.p) + ")";
    case Kind::ChiSquare:
        // The 37 counts must add up to the total, which leaves 36 of them free.
        return head + "chi-square " + fixed(w.value, 1) + " over the 37 counts of " + std::to_string(w.of) +
               " numbers (36 df; as high or higher on a fair wheel: " + oneIn(w.p) + ")";
    }
    return {};
}

// Says the same faults as english() in whole sentences without the program's name. Both openings
// are built beforehand: one for the file as a whole, one with line and column.
std::string PermanenceInput::german(const PermanenceFailure& f, const std::string& path)
{
    const std::string file = "Die Datei „" + path + "“";
    const std::string at = "Datei „" + path + "“, Zeile " + std::to_string(f.line) + ", Spalte " +
                           std::to_string(f.column) + ": ";
    switch (f.fault) {
    case Fault::Empty:
        return file + " enthält keine Roulettezahl.";
    case Fault::OnlyResets:
        return file + " enthält keine Zahl, nur „Reset“.";
    case Fault::TooLarge:
        return file + " ist größer als " + std::to_string(PermanenceText::MaxBytes >> 20U) +
               " MiB und damit keine Permanenz.";
    case Fault::OutOfRange:
    case Fault::NotANumber:
        return at + "„" + f.text + "“ ist keine Roulettezahl (0–36).";
    case Fault::Decimal:
        return at + "„" + f.text + "“ ist eine Dezimalzahl, keine Roulettezahl (0–36).";
    case Fault::AmericanZero:
        return at + "„" + f.text + "“ ist die Doppelzero des amerikanischen Roulettes. Tavolix spielt nur am Rad "
                    "mit einer Zero.";
    case Fault::NoNumberColumn:
        return at + "Die Kopfzeile nennt keine Zahlenspalte („Zahl“, „Number“, „Winning Number“ oder „Coup“), und "
                    "mehrere Spalten enthalten Zahlen.";
    case Fault::Contradiction:
        if (f.columnName.empty()) {
            return at + "„" + f.text + "“ passt nicht zur Zahl davor.";
        }
        return at + "„" + f.text + "“ in der Spalte „" + f.columnName + "“ passt nicht zur Zahl der Zeile.";
    case Fault::BadJson:
        return at + "Das ist weder eine JSON-Liste von Zahlen noch eine von Objekten mit dem Feld „number“.";
    }
    return {};
}

// Takes the same figures as the English warnings, with decimal commas and chances from einsZu().
// The caller adds any prefix.
std::string PermanenceInput::german(const PermanenceWarning& w, const std::string& path)
{
    const std::string head = "Datei „" + path + "“: ";
    switch (w.kind) {
    case Kind::Overlap:
        return head + std::to_string(w.length) + " Zahlen wiederholen die " + std::to_string(w.length) +
               " davor (ab Zahl " + std::to_string(w.position + 1) + "). Überlappen sich dort zwei Seiten?";
    case Kind::LineBreakRepeats:
        return head + "An " + std::to_string(w.count) + " von " + std::to_string(w.of) +
               " Zeilenwechseln steht dieselbe Zahl davor und danach (" +
               decimalComma(100.0 * static_cast<double>(w.count) / static_cast<double>(w.of), 2) +
               " % gegen 2,70 % beim fairen Rad; so oft oder öfter: " + einsZu(w.p) + ").";
    case Kind::ZeroShare:
        return head + std::to_string(w.count) + " Zeros in " + std::to_string(w.of) + " Zahlen gegen " +
               decimalComma(w.expected, 1) + " beim fairen Rad (so weit daneben: " + einsZu(w.p) + ").";
    case Kind::ChiSquare:
        return head + "Chi-Quadrat " + decimalComma(w.value, 1) + " über die 37 Zahlen (36 Freiheitsgrade; so hoch oder "
                      "höher beim fairen Rad: " + einsZu(w.p) + ").";
    }
    return {};
}

// Reverses the sessions and the numbers within each, so [1 2] [3 4 5] becomes [5 4 3] [2 1].
// Sessions keep their own numbers, and their line starts are recomputed to match.
void PermanenceInput::turnRound(std::vector<PermanenceSession>& sessions)
{
    std::reverse(sessions.begin(), sessions.end());
    for (PermanenceSession& session : sessions) {
        std::reverse(session.numbers.begin(), session.numbers.end());
        // A line [start, next) ends up at [size - next, size - start): the
        // boundaries between lines stay, read from the other end, and the
        // first line starts at 0 again.
        const std::size_t size = session.numbers.size();
        // With 10 numbers and starts 0, 4, 7, walking backwards gives 10 - 7 = 3 and 10 - 4 = 6,
        // so the new starts 0, 3, 6 are already in ascending order.
        std::vector<std::size_t> starts{0};
        for (auto start = session.lineStarts.rbegin(); start != session.lineStarts.rend(); ++start) {
            // A start of 0 would land at the size, behind the last number, and one at the size
            // would repeat the 0 already there; neither is a boundary between numbers.
            if (*start > 0 && *start < size) {
                starts.push_back(size - *start);
            }
        }
        // A session without line starts keeps none, rather than gaining a first line at 0.
        session.lineStarts = session.lineStarts.empty() ? std::vector<std::size_t>{} : std::move(starts);
    }
}

std::vector<std::string> PermanenceInput::germanWarnings(const std::string& path) const
{
    std::vector<std::string> said;
    said.reserve(warnings.size());
    for (const PermanenceWarning& warning : warnings) {
        said.push_back(german(warning, path));
    }
    return said;
}

// Meant for after a read that returned false: a fault in the text comes first, and without one
// systemError_ is taken to hold the reason.
std::string PermanenceInput::refusal(const std::string& path) const
{
    if (failure_) {
        return german(*failure_, path);
    }
    return "Die Datei „" + path + "“ lässt sich nicht " + (openFailed_ ? "öffnen: " : "lesen: ") +
           SystemErrorText::german(systemError_);
}

}  // namespace tavolix
