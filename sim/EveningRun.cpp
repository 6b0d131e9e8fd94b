// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningRun.h"

#include "journal/EveningReplay.h"

namespace tavolix {

EveningRun::EveningRun(std::span<const JournalAction> recorded, std::int32_t startBalance, CsvWriter* csv,
                       const EveningLimits& limits)
    : account_(startBalance, limits)
{
    // The replay settles the undos first, so the loop below only plays forward and no CSV row ever
    // has to be taken back.
    const ReplayResult replay = replayEvening(recorded, startBalance);
    skipped_ = replay.skipped;
    game_.startUp(startBalance);
    for (const JournalAction& action : replay.standing) {
        switch (action.kind) {
        case JournalAction::Kind::Number: {
            const CoupOutcome coup = game_.playNumber(static_cast<Number>(action.number));
            account_.record(coup);
            if (csv != nullptr) {
                // The row takes the counter, the balance and the next bet from game_, so it can
                // only be written once playNumber() has moved them on.
                csv->row(game_, coup);
            }
            break;
        }
        case JournalAction::Kind::Reset:
            game_.reset();
            if (csv != nullptr) {
                csv->resetRow(game_);
            }
            break;
        case JournalAction::Kind::StartBalance:
            // Only the game is told; account_ keeps the start balance it was built with.
            game_.setStartBalance(action.text);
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
    // The object is built for what its constructor writes; its figures are not used here.
    const EveningRun run(recorded, startBalance, &writer);
    // The writer passes rows on only when its buffer fills, so without this a short evening would
    // give an empty text.
    writer.flush();
    return text;
}

}  // namespace tavolix
