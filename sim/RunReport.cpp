/*
 * Turns the finished figures of a run into one JSON object or into lines of catalogue text. Both
 * forms read the same fields and change none of them, so either can be produced repeatedly and in
 * any order. The JSON is appended piece by piece to one string, which nested objects share, so
 * each inner object must be closed before the outer one goes on. The optional parts (balance,
 * ends, distribution) decide which keys or lines appear, and the text also changes its wording
 * between evenings and sessions.
 */
#include "RunReport.h"

#include <cmath>
#include <string>

#include "Catalogue.h"

namespace tavolix {

namespace {

long long whole(Pieces v) { return static_cast<long long>(v); }
// The cast picks one overload of JsonObject::number. Where std::uint64_t is unsigned long, passing
// it uncast would be ambiguous between long long, unsigned long long and double.
unsigned long long count(std::uint64_t v) { return static_cast<unsigned long long>(v); }

// A fraction from 0 to 1, so callers multiply by 100 for percent: 3 of 12 gives 0.25. Bet sizes
// never played have 0 bets and give 0.0, not the NaN of 0/0.
double share(std::uint64_t part, std::uint64_t of) { return of == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(of); }

// A JSON object written field by field; numbers only, so nothing to escape.
class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    // Writes the key alone; the value has to follow at once, here as a nested JsonObject on the
    // same string.
    void field(const char* name) { separate(name); }
    void number(const char* name, long long v) { separate(name); out_ += std::to_string(v); }
    void number(const char* name, unsigned long long v) { separate(name); out_ += std::to_string(v); }
    void number(const char* name, double v)
    {
        separate(name);
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(v)) {
            out_ += "null";
            return;
        }
        char text[40];
        // Ten significant digits without trailing zeros: 1/37 becomes 0.02702702703 and 2.0
        // becomes 2.
        std::snprintf(text, sizeof text, "%.10g", v);
        out_ += text;
    }
    // No destructor does this: every object has to be closed by hand, exactly once.
    void close() { out_ += '}'; }

private:
    void separate(const char* name)
    {
        // The flag belongs to the object, not to the string, so a nested object starts without a
        // comma while the outer one still remembers that it needs one.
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
    // An unset optional leaves its keys out altogether; null stands only for a number that is not
    // finite.
    if (balance) {
        o.number("balance", whole(*balance));
    }
    o.number("edge", t.edge());
    o.number("max_drawdown", whole(t.maxDrawdown()));
    o.number("longest_losing_streak", count(t.longestLosingStreak()));
    o.field("by_size");
    {
        JsonObject sizes(out);
        for (int k = 5; k <= SessionStatistics::MaxBetSize; ++k) {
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
        o.number("percentile_resolution", count(d.bucketWidth()));
        o.number("share_ahead", d.shareAhead());
        o.number("share_ruined", d.shareRuined());
    }
    if (ends) {
        const EveningTally& e = *ends;
        // Both objects below take their keys from this list. An end added to EveningEnd needs an
        // entry here and in the table of printText().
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
        o.number("coups_per_second", seconds > 0 ? static_cast<double>(t.coups()) / seconds : 0.0);
    }
    // The brace must stay the last character: SimulationRun::json() removes it to append its own
    // "inputs" object.
    o.close();
    return out;
}

void RunReport::printText(std::FILE* out) const
{
    const auto say = [out](Text id, auto... values) { Catalogue::print(out, id, values...); };
    const auto decimal = [](double value, int digits) { return Catalogue::decimal(value, digits); };
    // Puts a plus before zero and gains. Negative zero passes value >= 0 too, so the text is
    // checked for a minus to avoid "+-".
    const auto signedDecimal = [&decimal](double value, int digits) {
        const std::string text = decimal(value, digits);
        return value >= 0 && text.front() != '-' ? "+" + text : text;
    };
    const SessionStatistics& t = totals;
    if (ends && eveningLength > 0) {
        say(ofEvenings ? Text::EveningsOfUpTo : Text::SessionsOfUpTo, count(sessions), count(eveningLength));
    } else if (sessions > 1) {
        // Whole coups per session, rounded down: 1000 coups in 3 sessions show 333. The condition
        // above also keeps the divisor from being 0.
        say(Text::SessionsOf, count(sessions), count(t.coups() / sessions));
    }
    say(Text::Coups, count(t.coups()));
    say(Text::Bets, count(t.bets()));
    say(Text::Hits, count(t.hits()));
    for (int k = 5; k <= SessionStatistics::MaxBetSize; ++k) {
        const auto& size = t.bySize(k);
        // The hit rate reached stands beside the expected one, k of 37 numbers: for k = 5 that is
        // 13.51 percent.
        say(Text::OnNumbers, k, count(size.bets), count(size.hits), decimal(100.0 * share(size.hits, size.bets), 2).c_str(),
            decimal(100.0 * k / 37.0, 2).c_str());
    }
    say(Text::PiecesStaked, whole(t.piecesStaked()));
    say(Text::PiecesWon, whole(t.piecesWon()));
    say(Text::NetResult, whole(t.net()));
    if (balance) {
        say(Text::FinalBalance, whole(*balance), whole(startBalance));
    } else {
        say(ofEvenings ? Text::StartBalanceEveryEvening : Text::StartBalanceEverySession, whole(startBalance));
    }
    const std::string theory = decimal(100.0 * SessionStatistics::TheoreticalEdge, 3);
    // Without a stake there is no edge to measure, so the theoretical one is shown alone.
    if (t.piecesStaked() > 0) {
        say(Text::HouseEdge, decimal(100.0 * t.edge(), 3).c_str(), theory.c_str());
    } else {
        say(Text::HouseEdgeNothingStaked, theory.c_str());
    }
    // The count is tested first, so a single evening gets the plain wording and not that of the
    // worst of several.
    say(sessions <= 1 ? Text::LargestDrawdown
        : ofEvenings  ? Text::LargestDrawdownWorstEvening
                      : Text::LargestDrawdownWorstSession,
        whole(t.maxDrawdown()));
    say(Text::LongestLosingStreak, count(t.longestLosingStreak()));
    if (ends) {
        const EveningTally& e = *ends;
        say(Text::EndedBy);
        const struct {
            EveningEnd end;
            Text text;
        } lines[] = {{EveningEnd::Loss, Text::EndedByLoss},
                     {EveningEnd::Target, Text::EndedByTarget},
                     {EveningEnd::Length, Text::EndedByLength},
                     {EveningEnd::End, Text::EndedByEnd}};
        for (const auto& line : lines) {
            say(line.text, count(e.ended(line.end)), decimal(100.0 * e.share(line.end), 2).c_str());
        }
        say(ofEvenings ? Text::CoupsPerEvening : Text::CoupsPerSession, decimal(e.meanCoups(), 1).c_str());
    }
    if (distribution) {
        const NetDistribution& d = *distribution;
        say(ofEvenings ? Text::NetPerEvening : Text::NetPerSession);
        say(Text::MeanAndDeviation, signedDecimal(d.mean(), 1).c_str(), decimal(d.stdev(), 1).c_str());
        // Buckets wider than one piece make the percentiles approximate, and the text chosen says
        // so.
        say(d.bucketWidth() > 1 ? Text::PercentilesToBucket : Text::Percentiles, whole(d.min()),
            whole(d.percentile(5)), whole(d.percentile(25)), whole(d.percentile(50)), whole(d.percentile(75)),
            whole(d.percentile(95)), whole(d.max()));
        say(ofEvenings ? Text::AheadEvenings : Text::AheadSessions, decimal(100.0 * d.shareAhead(), 2).c_str(),
            decimal(100.0 * d.shareRuined(), 2).c_str());
    }
    // Speed in millions of coups per second, unlike the JSON: 5,000,000 coups in 2 seconds give
    // 2.5 here and 2500000 there. A time of 0 gives 0.
    say(Text::Time, decimal(seconds, 2).c_str(),
        decimal(seconds > 0 ? static_cast<double>(t.coups()) / seconds / 1e6 : 0.0, 1).c_str());
}

}  // namespace tavolix
