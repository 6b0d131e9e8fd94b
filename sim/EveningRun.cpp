// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningRun.h"

#include "core/IntegerConversion.h"
#include "journal/EveningReplay.h"

namespace tavolix {

// Plays a recorded evening again in two passes: replayEvening() settles which actions stand, then
// those drive the rules, the account and, if wanted, the CSV rows. All the work happens in the
// constructor; the accessors only read what it left.
EveningRun::EveningRun(std::span<const JournalAction> recorded, std::int32_t startBalance, CsvWriter* csv,
                       const EveningLimits& limits)
    : account_(startBalance, limits)
{
    const ReplayResult replay = replayEvening(recorded, startBalance);
    skipped_ = replay.skipped;
    rules_.startUp(startBalance);
    for (const JournalAction& action : replay.standing) {
        switch (action.kind) {
        case JournalAction::Kind::Number: {
            const CoupOutcome coup = rules_.playNumber(static_cast<Number>(action.number));
            // The rules move first, because the account needs the coup's outcome and the row reads
            // the rules after it.
            account_.record(coup);
            if (csv != nullptr) {
                csv->row(rules_, coup);
            }
            break;
        }
        case JournalAction::Kind::Reset:
            // The account is not told, so its figures run on across a reset.
            rules_.reset();
            if (csv != nullptr) {
                csv->resetRow(rules_);
            }
            break;
        case JournalAction::Kind::StartBalance:
            // Recorded only when the window accepted the text.
            if (const std::optional<std::int32_t> value = IntegerConversion::parse(action.text)) {
                rules_.setStartBalance(*value);
            }
            break;
        case JournalAction::Kind::Undo:
            break;  // never among the standing actions
        }
    }
}

std::string EveningRun::csv(std::span<const JournalAction> recorded, std::int32_t startBalance, CsvForm form)
{
    std::string text;
    CsvWriter writer(text, form);
    writer.header();
    // The run is made only for the rows its constructor writes.
    const EveningRun run(recorded, startBalance, &writer);
    writer.flush();
    return text;
}

}  // namespace tavolix
