// Drives the game with any sequence of actions (entries of any text,
// "Reset", start balances, undo) and checks after every action that its
// pieces agree with each other, and that undo restores the state before the
// action exactly.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameSession.h"

namespace {

using namespace tavolix;

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

void checkConsistent(const Game& game)
{
    const BetPanel& panel = game.betPanel();
    const BetTable& table = game.betTable();
    // Board marks = bet table = stake display.
    check(table.numbers() == panel.marks());
    int marks = 0;
    for (Number n = 0; n <= HighestNumber; ++n) {
        marks += panel.marked(n) ? 1 : 0;
        check(table.entry(n) == (panel.marked(n) ? n : KeineZahl));
    }
    check(table.EinsatzCoup() == marks && table.stakeDisplay() == marks);
    check(marks == 0 || marks == 5 || marks == 6 || marks == 7);
    const RunSignals& s = game.signals();
    check(s.Satzsignal7 <= s.Satzsignal6 && s.Satzsignal6 <= s.Satzsignal5);
    for (int k = 0; k < Permanence::Slots; ++k) {
        const Number v = game.Permanenz().slot(k);
        check(isWheelNumber(v) || v == KeineZahl);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GameSession session;
    session.startUp();
    std::vector<Game> before;  // the game before each action still on the undo history
    std::size_t i = 0;
    const auto text = [&]() {
        const std::size_t length = i < size ? data[i++] % 12 : 0;
        std::string t;
        for (std::size_t k = 0; k < length && i < size; ++k) {
            t += static_cast<char>(data[i++]);
        }
        return t;
    };
    while (i < size) {
        const std::uint8_t op = data[i++];
        const Game previous = session.game();
        switch (op % 8) {
        case 0: {  // "Reset"
            session.reset();
            before.push_back(previous);
            break;
        }
        case 1: {  // a start balance of any text
            if (session.setStartBalance(text())) {
                check(session.game() == previous);
            } else {
                before.push_back(previous);
            }
            break;
        }
        case 2: {  // undo
            const bool could = session.canUndo();
            check(could == !before.empty());
            if (session.undo()) {
                check(session.game() == before.back());
                before.pop_back();
            }
            break;
        }
        case 3: {  // an entry of any text
            if (session.enter(text()).accepted()) {
                before.push_back(previous);
            } else {
                check(session.game() == previous);
            }
            break;
        }
        default: {  // a number from the wheel, as text
            const std::string number = std::to_string(op % 37);
            check(session.enter(number).accepted());
            before.push_back(previous);
            const Game& game = session.game();
            check(game.bank().SaldoNeu() == game.bank().Anfangssaldo() - game.bank().Gesamteinsatz());
            check(game.balanceDisplay() == game.bank().SaldoNeu());
            break;
        }
        }
        checkConsistent(session.game());
    }
    return 0;
}
