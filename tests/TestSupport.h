#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "core/Game.h"

namespace tavolix::test {

// A game after the start-up initialisation, with the default start balance.
inline Game startedGame()
{
    Game game;
    game.startUp();
    return game;
}

inline void play(Game& game, std::initializer_list<Number> numbers)
{
    for (const Number n : numbers) {
        game.playNumber(n);
    }
}

// The numbers marked on the board, ascending.
inline std::vector<Number> marked(const Game& game)
{
    std::vector<Number> numbers;
    for (Number n = 0; n <= HighestNumber; ++n) {
        if (game.betPanel().marked(n)) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

// The seven bet cells as the hidden panel shows them.
inline std::vector<std::string> cellTexts(const Game& game)
{
    std::vector<std::string> texts;
    for (int i = 0; i < BetPanel::Cells; ++i) {
        const Number v = game.betPanel().cell(i);
        texts.push_back(v >= KeineZahl ? "--" : std::to_string(v));
    }
    return texts;
}

inline std::vector<Number> slots(const Game& game, int count)
{
    std::vector<Number> values;
    for (int k = 0; k < count; ++k) {
        values.push_back(game.Permanenz().slot(k));
    }
    return values;
}

}  // namespace tavolix::test
