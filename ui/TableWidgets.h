// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "core/Game.h"

class QLabel;
class QWidget;

namespace tavolix {

class BoardPanel;
class EntryField;
class PushButton;
class ValueLabel;

// The client area of the main window as it was designed, pixel by pixel:
// the entry row, the permanence column, the hidden bet panel, the board
// with the coup counter, the credit and the balance panel. It builds the
// widgets once and draws a game into them; the window connects the buttons
// and the entry field to its actions.
class TableWidgets {
public:
    // Builds every widget into `client`, with the tab order of the design.
    explicit TableWidgets(QWidget* client);

    // Shows the game's state in every label, cell and board mark.
    void draw(const Game& game);

    EntryField* entry() const { return edit1_; }
    PushButton* okButton() const { return button1_; }
    PushButton* onTopButton() const { return button2_; }
    PushButton* notOnTopButton() const { return button3_; }
    PushButton* resetButton() const { return button4_; }
    BoardPanel* board() const { return panel4_; }

private:
    void buildEntryRow(QWidget* client);
    void buildPermanenceColumn(QWidget* client);
    void buildBetPanel(QWidget* client);
    void buildBoard(QWidget* client);
    void buildCredit(QWidget* client);
    void buildBalancePanel(QWidget* client);

    EntryField* edit1_ = nullptr;
    PushButton* button1_ = nullptr;
    PushButton* button2_ = nullptr;
    PushButton* button3_ = nullptr;
    PushButton* button4_ = nullptr;
    std::array<QLabel*, PermanenceColumn::Cells> column_{};
    std::array<QLabel*, BetPanel::Cells> betCells_{};
    std::array<QLabel*, WheelNumbers> board_{};
    BoardPanel* panel4_ = nullptr;
    ValueLabel* label99_ = nullptr;
    ValueLabel* label30_ = nullptr;
    ValueLabel* label32_ = nullptr;
    ValueLabel* label39_ = nullptr;
    ValueLabel* label36_ = nullptr;
};

}  // namespace tavolix
