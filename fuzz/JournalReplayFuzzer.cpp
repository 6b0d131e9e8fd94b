// SPDX-License-Identifier: GPL-3.0-or-later
// Plays any sequence of recorded actions, with any values, as an evening
// read back from a damaged file could hold them, and checks that the replay
// survives it, that the actions left standing play again to the same game
// without a skip, and that the evening exported as a permanence reads back
// as those numbers and resets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "journal/EveningReplay.h"
#include "journal/PermanenceExport.h"
#include "sim/PermanenceReader.h"

namespace {

using namespace tavolix;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::vector<Number> readBack(std::string text)
{
    std::vector<Number> numbers;
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    check(file != nullptr);
    PermanenceReader reader(file, 64);
    std::vector<Number> batch(16);
    while (const std::size_t n = reader.read(batch)) {
        numbers.insert(numbers.end(), batch.begin(), batch.begin() + static_cast<long>(n));
    }
    check(!reader.badToken() && reader.readError() == 0);
    std::fclose(file);
    return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t i = 0;
    const auto byte = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    std::vector<JournalAction> actions;
    const std::int32_t startBalance = static_cast<std::int8_t>(byte()) * 100;
    while (i < size) {
        const std::uint8_t op = byte();
        JournalAction action;
        action.timeMs = op;
        switch (op % 8) {
        case 0: {  // a number of any value
            std::int64_t value = 0;
            for (int k = 0; k < 8; ++k) {
                value = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << 8 | byte());
            }
            action.number = value;
            break;
        }
        case 1:
            action.kind = JournalAction::Kind::Reset;
            break;
        case 2: {  // a start balance of any text
            action.kind = JournalAction::Kind::StartBalance;
            const std::size_t length = byte() % 12;
            for (std::size_t k = 0; k < length && i < size; ++k) {
                action.text += static_cast<char>(byte());
            }
            break;
        }
        case 3:
            action.kind = JournalAction::Kind::Undo;
            break;
        case 4:  // a kind no version of the program writes
            action.kind = static_cast<JournalAction::Kind>(byte());
            action.number = byte() % 37;
            break;
        default:  // a number from the wheel
            action.number = op % 37;
            break;
        }
        actions.push_back(std::move(action));
    }

    const ReplayResult replay = replayEvening(actions, startBalance);
    check(replay.standing.size() + replay.skipped <= actions.size());
    check(replay.session.coups().size() <= replay.standing.size());

    const ReplayResult again = replayEvening(replay.standing, startBalance);
    check(again.skipped == 0);
    check(again.standing == replay.standing);
    check(again.session.game() == replay.session.game());
    check(again.session.coups().size() == replay.session.coups().size());

    std::vector<Number> expected;
    for (const JournalAction& action : replay.standing) {
        check(action.kind != JournalAction::Kind::Undo);
        if (action.kind == JournalAction::Kind::Reset) {
            expected.push_back(PermanenceReader::ResetMark);
        } else if (action.kind == JournalAction::Kind::Number) {
            expected.push_back(static_cast<Number>(action.number));
        }
    }
    EveningInfo info;
    info.startBalance = startBalance;
    check(readBack(PermanenceExport::text(info, actions)) == expected);
    return 0;
}
