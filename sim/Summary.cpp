/*
 * Writes the statistics of a run to an already open stream as labelled lines, taking each figure
 * from the SessionStatistics passed in and keeping no state.
 */
#include "Summary.h"

namespace tavolix {

void Summary::print(std::FILE* out, const SessionStatistics& s)
{
    // fprintf does not convert its variadic arguments, so each one must already have the type that
    // %lld reads.
    const auto count = [](auto v) { return static_cast<long long>(v); };
    std::fprintf(out, "Coups:             %lld\n", count(s.coups()));
    std::fprintf(out, "Bets:              %lld\n", count(s.bets()));
    std::fprintf(out, "Hits:              %lld\n", count(s.hits()));
    std::fprintf(out, "Pieces staked:     %lld\n", count(s.piecesStaked()));
    std::fprintf(out, "Pieces won:        %lld\n", count(s.piecesWon()));
    std::fprintf(out, "Net result:        %+lld\n", count(s.net()));
    std::fprintf(out, "Final balance:     %lld (start %lld)\n", count(s.balance()), count(s.startBalance()));
    if (s.piecesStaked() > 0) {
        // The edge is a fraction, scaled here to percent: 1/37 prints as 2.703.
        std::fprintf(out, "House edge:        %.3f %% (theory 1/37 = %.3f %%)\n", 100.0 * s.edge(),
                     100.0 * SessionStatistics::TheoreticalEdge);
    } else {
        std::fprintf(out, "House edge:        - (nothing staked; theory 1/37 = %.3f %%)\n",
                     100.0 * SessionStatistics::TheoreticalEdge);
    }
    std::fprintf(out, "Largest drawdown:  %lld\n", count(s.maxDrawdown()));
}

}  // namespace tavolix
