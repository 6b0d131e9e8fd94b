/*
 * Renders a finished RunReport either as a JSON object built in a string or as aligned text
 * written to a FILE. Both forms read the same totals and optional parts and change nothing, so
 * they can be called in any order and repeatedly. A part whose optional is empty is left out of
 * the JSON entirely, not written as null. Nested JSON objects share one output string, so an inner
 * object must be closed before the outer one gets its next field.
 */
#include "RunReport.h"

#include <cmath>
#include <string>

namespace tavolix {

namespace {

// whole and count give values the exact types that %lld and %llu expect. They also select a
// JsonObject::number overload: where std::uint64_t is unsigned long, an uncast value would match
// all three overloads equally well and not compile.
long long whole(Pieces v) { return static_cast<long long>(v); }
unsigned long long count(std::uint64_t v) { return static_cast<unsigned long long>(v); }

// A bet size that was never played has of == 0; it yields 0 here, where the division would give
// NaN. 3 hits in 12 bets give 0.25.
double share(std::uint64_t part, std::uint64_t of) { return of == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(of); }

// A JSON object written field by field; numbers only, so nothing to escape.
class JsonObject {
public:
    // The opening brace is written on construction, so a nested object may be created only after
    // its parent's field() has written the name. No destructor closes the object: close() must be
    // called. The string is held by reference and must outlive the writer.
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    // Leaves the member without a value; the caller must write one next, here by opening another
    // JsonObject on the same string.
    void field(const char* name) { separate(name); }
    void number(const char* name, long long v) { separate(name); out_ += std::to_string(v); }
    void number(const char* name, unsigned long long v) { separate(name); out_ += std::to_string(v); }
    void number(const char* name, double v)
    {
        separate(name);
        // JSON has no notation for NaN or infinity, and printing them would make the whole object
        // unparsable.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char text[40];
        // Ten significant digits: 1/37 becomes 0.02702702703. The longest result, with sign and
        // exponent, fits well within the 40 characters.
        std::snprintf(text, sizeof text, "%.10g", v);
        out_ += text;
    }
    void close() { out_ += '}'; }

private:
    // Puts a comma before every member but the first, then the quoted name and a colon. Each
    // object has its own first_, so opening a nested one doesn't disturb its parent's commas.
    // Names are copied unescaped and must not contain quotes or backslashes.
    void separate(const char* name)
    {
        if (!first_) {
            out_ += ',';
        }
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    std::string& out_;
    bool first_ = true;
};

}  // namespace

// The result must end with the closing brace: SimulationRun::json removes that last character to
// append its "inputs" object.
std::string RunReport::json(bool withTiming) const
{
    const SessionStatistics& t = totals;
    std::string out;
    JsonObject o(out);
    o.number("coups", count(t.coups()));
    o.number("bets", count(t.bets()));
    o.number("hits", count(t.hits()));
    o.number("pieces_staked", whole(t.piecesStaked()));
    o.number("pieces_won", whole(t.piecesWon()));
    o.number("net", whole(t.net()));
    o.number("start_balance", whole(startBalance));
    if (balance) {
        o.number("balance", whole(*balance));
    }
    // Written even when nothing was staked; the text form prints a dash in that case.
    o.number("edge", t.edge());
    o.number("max_drawdown", whole(t.maxDrawdown()));
    o.number("longest_losing_streak", count(t.longestLosingStreak()));
    o.field("by_size");
    {
        JsonObject sizes(out);
        // A size without bets still gets its entry with zero counts, so the set of keys doesn't
        // depend on what was played.
        for (int k = 5; k <= SessionStatistics::MaxBetSize; ++k) {
            // JSON keys are strings, so size 5 becomes "5":{"bets":…,"hits":…}.
            const std::string name = std::to_string(k);
            sizes.field(name.c_str());
            JsonObject size(out);
            size.number("bets", count(t.bySize(k).bets));
            size.number("hits", count(t.bySize(k).hits));
            size.close();
        }
        sizes.close();
    }
    o.number("sessions", count(sessions));
    if (distribution) {
        const NetDistribution& d = *distribution;
        o.number("mean", d.mean());
        o.number("stdev", d.stdev());
        o.number("min", whole(d.min()));
        o.number("p5", whole(d.percentile(5)));
        o.number("p25", whole(d.percentile(25)));
        o.number("median", whole(d.percentile(50)));
        o.number("p75", whole(d.percentile(75)));
        o.number("p95", whole(d.percentile(95)));
        o.number("max", whole(d.max()));
        // The width of the buckets the percentiles are taken from; above 1, the text form marks
        // them as rounded to the nearest bucket.
        o.number("percentile_resolution", count(d.bucketWidth()));
        o.number("share_ahead", d.shareAhead());
        o.number("share_ruined", d.shareRuined());
    }
    if (ends) {
        const EveningTally& e = *ends;
        // Both objects below follow this list. A new EveningEnd value must be added here and to
        // the separate list in printText, or its evenings go unreported.
        constexpr EveningEnd Order[] = {EveningEnd::Loss, EveningEnd::Target, EveningEnd::Length, EveningEnd::End};
        o.field("ended_by");
        {
            JsonObject counts(out);
            for (const EveningEnd end : Order) {
                counts.number(EveningTally::name(end), count(e.ended(end)));
            }
            counts.close();
        }
        o.field("ended_by_share");
        {
            JsonObject shares(out);
            for (const EveningEnd end : Order) {
                shares.number(EveningTally::name(end), e.share(end));
            }
            shares.close();
        }
        o.number("mean_coups", e.meanCoups());
    }
    if (withTiming) {
        o.number("seconds", seconds);
        // A run too short to measure reports 0; dividing by zero would end up as null. 3,000,000
        // coups in 1.5 seconds give 2000000.
        o.number("coups_per_second", seconds > 0 ? static_cast<double>(t.coups()) / seconds : 0.0);
    }
    o.close();
    return out;
}

void RunReport::printText(std::FILE* out) const
{
    const SessionStatistics& t = totals;
    if (ends && eveningLength > 0) {
        std::string units = std::string(unit) + "s:";
        units[0] = static_cast<char>(units[0] - 'a' + 'A');
        std::fprintf(out, "%-19s%llu of up to %llu coups each\n", units.c_str(), count(sessions), count(eveningLength));
    } else if (sessions > 1) {
        std::fprintf(out, "Sessions:          %llu of %llu coups each\n", count(sessions), count(t.coups() / sessions));
    }
    std::fprintf(out, "Coups:             %llu\n", count(t.coups()));
    std::fprintf(out, "Bets:              %llu\n", count(t.bets()));
    std::fprintf(out, "Hits:              %llu\n", count(t.hits()));
    for (int k = 5; k <= SessionStatistics::MaxBetSize; ++k) {
        const auto& size = t.bySize(k);
        std::fprintf(out, "  on %d numbers:    %llu bets, %llu hits (%.2f %%, theory %.2f %%)\n", k, count(size.bets),
                     count(size.hits), 100.0 * share(size.hits, size.bets), 100.0 * k / 37.0);
    }
    std::fprintf(out, "Pieces staked:     %lld\n", whole(t.piecesStaked()));
    std::fprintf(out, "Pieces won:        %lld\n", whole(t.piecesWon()));
    std::fprintf(out, "Net result:        %+lld\n", whole(t.net()));
    if (balance) {
        std::fprintf(out, "Final balance:     %lld (start %lld)\n", whole(*balance), whole(startBalance));
    } else {
        std::fprintf(out, "Start balance:     %lld in every %s\n", whole(startBalance), unit);
    }
    if (t.piecesStaked() > 0) {
        std::fprintf(out, "House edge:        %.3f %% (theory 1/37 = %.3f %%)\n", 100.0 * t.edge(),
                     100.0 * SessionStatistics::TheoreticalEdge);
    } else {
        std::fprintf(out, "House edge:        - (nothing staked; theory 1/37 = %.3f %%)\n",
                     100.0 * SessionStatistics::TheoreticalEdge);
    }
    std::fprintf(out, "Largest drawdown:  %lld%s\n", whole(t.maxDrawdown()), sessions > 1 ? (std::string(" (worst ") + unit + ")").c_str() : "");
    std::fprintf(out, "Longest losing streak: %llu bets\n", count(t.longestLosingStreak()));
    if (ends) {
        const EveningTally& e = *ends;
        std::fprintf(out, "Ended by:\n");
        const struct {
            EveningEnd end;
            const char* text;
        } lines[] = {{EveningEnd::Loss, "the loss limit"},
                     {EveningEnd::Target, "the win target"},
                     {EveningEnd::Length, "their length"},
                     {EveningEnd::End, "the end of the data"}};
        for (const auto& line : lines) {
            std::fprintf(out, "  %-20s %llu (%.2f %%)\n", line.text, count(e.ended(line.end)), 100.0 * e.share(line.end));
        }
        const std::string label = std::string("Coups per ") + unit + ":";
        std::fprintf(out, "%-19s%.1f on average\n", label.c_str(), e.meanCoups());
    }
    if (distribution) {
        const NetDistribution& d = *distribution;
        std::fprintf(out, "Net result per %s:\n", unit);
        std::fprintf(out, "  mean %+.1f, standard deviation %.1f\n", d.mean(), d.stdev());
        std::fprintf(out, "  min %+lld, 5 %% %+lld, 25 %% %+lld, median %+lld, 75 %% %+lld, 95 %% %+lld, max %+lld%s\n",
                     whole(d.min()), whole(d.percentile(5)), whole(d.percentile(25)), whole(d.percentile(50)),
                     whole(d.percentile(75)), whole(d.percentile(95)), whole(d.max()),
                     d.bucketWidth() > 1 ? " (percentiles to the nearest bucket)" : "");
        std::fprintf(out, "  ahead at the end: %.2f %% of %ss; balance below 0 at some coup: %.2f %%\n",
                     100.0 * d.shareAhead(), unit, 100.0 * d.shareRuined());
    }
    std::fprintf(out, "Time:              %.2f s (%.1fM coups/s)\n", seconds,
                 seconds > 0 ? static_cast<double>(t.coups()) / seconds / 1e6 : 0.0);
}

}  // namespace tavolix
