// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FiguresTab.h"

namespace tavolix {

// "Restanten": every number's gap, the coups since it last came, the longest
// gap beside how many numbers a fair wheel leaves out that long and how
// likely it is that one does, and the different numbers of the span.
class SleepersTab : public FiguresTab {
    Q_OBJECT

public:
    explicit SleepersTab(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures) override;

private:
    QTableWidget* gaps_;
    QLabel* longestGap_;
    QLabel* distinct_;
};

}  // namespace tavolix
