#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "RulesCore.h"
#include "permanence/Permanence.h"
#include "permanence/PermanenceColumn.h"
#include "system/BetPanel.h"

namespace tavolix {

// The result of confirming an entry: the coup when the text was accepted,
// else the message for the error box (without its closing period).
struct EntryResult {
    std::optional<CoupOutcome> coup;
    std::string error;

    bool accepted() const { return coup.has_value(); }
};

// The whole game as the window has it: the rules (RulesCore) and beside
// them what the window shows, the 51-slot history, the permanence column,
// the bet cells and the displays, updated from the rules' answer after every
// coup. The operations are the main window's (a confirmed number, "Reset",
// the start balance); a front end draws what it shows from these accessors
// after each operation.
class Game {
public:
    // The state at program start, before the start-up initialisation: every
    // variable 0, no number bet, the displays as the window defines them.
    Game() = default;

    // The start-up initialisation, run once before the first entry.
    void startUp(std::int32_t startBalance = Bank::DefaultStartBalance);

    // Confirming the entry field: converts the text; a text that is not an
    // integer, or an integer outside 0 to 36, is rejected and changes
    // nothing. Otherwise the coup is played.
    EntryResult enter(std::string_view text);

    // The spin cycle for an accepted number; throws std::out_of_range for a
    // number outside 0 to 36.
    CoupOutcome playNumber(Number number);

    // "Reset": new series, standing bet dropped.
    void reset();

    // "OK" of the start-balance dialog. Returns the error message for a text
    // that is not an integer (nothing changes then), or nothing on success.
    std::optional<std::string> setStartBalance(std::string_view text);

    // Game state.
    const RulesCore& rules() const { return rules_; }
    const Permanence& Permanenz() const { return permanenz_; }
    const RunSignals& signals() const { return rules_.signals(); }
    const BetTable& betTable() const { return rules_.betTable(); }
    const Bank& bank() const { return rules_.bank(); }
    std::int64_t CoupZaehler() const { return rules_.CoupZaehler(); }

    // Display-held state.
    const PermanenceColumn& column() const { return column_; }
    const BetPanel& betPanel() const { return panel_; }
    // The counter display: empty ("--") until the first coup.
    std::optional<std::int64_t> counterDisplay() const { return counterDisplay_; }
    // The win display (Label39) and the balance display (Label36) as steps
    // 24 and 20 last wrote them: a new start balance shows with the next coup.
    std::int32_t winDisplay() const { return winDisplay_; }
    Pieces balanceDisplay() const { return balanceDisplay_; }
    // The start balance display (Label30): the text as accepted.
    const std::string& startBalanceText() const { return startBalanceText_; }

    bool operator==(const Game&) const = default;

    static std::string notARouletteNumberMessage(std::string_view text);

private:
    RulesCore rules_;
    Permanence permanenz_;
    PermanenceColumn column_;
    BetPanel panel_;
    std::optional<std::int64_t> counterDisplay_;
    std::int32_t winDisplay_ = 0;
    Pieces balanceDisplay_ = 0;
    std::string startBalanceText_ = "0";
};

}  // namespace tavolix
