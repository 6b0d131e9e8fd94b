// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FiguresTab.h"

namespace tavolix {

class CountBoard;

// "Zahlen": how often each number came in the span, as a table and on the
// board, the hottest number beside the highest count a fair wheel gives
// among 37 numbers, chi-square over the 37 counts, and the "Favoriten".
class NumbersTab : public FiguresTab {
    Q_OBJECT

public:
    explicit NumbersTab(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures) override;

private:
    CountBoard* board_;
    QTableWidget* counts_;
    QLabel* hottest_;
    QLabel* chiSquare_;
    QLabel* favourites_;
};

}  // namespace tavolix
