// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FiguresTab.h"

namespace tavolix {

// "Chancen": the simple chances, the dozens, the columns and the zero,
// each counted against its share of a fair wheel, and the longest run of
// each simple chance against the longest run a fair wheel gives.
class ChancesTab : public FiguresTab {
    Q_OBJECT

public:
    explicit ChancesTab(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures) override;

private:
    QTableWidget* table_;
};

}  // namespace tavolix
