// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FiguresTab.h"

namespace tavolix {

class WheelPicture;

// "Kessel": the wheel coloured by count, and the sectors of the wheel each
// counted against its share of a fair wheel.
class WheelTab : public FiguresTab {
    Q_OBJECT

public:
    explicit WheelTab(QWidget* parent = nullptr);

    void showFigures(const SpanFigures& figures) override;

private:
    WheelPicture* wheel_;
    QTableWidget* sectors_;
};

}  // namespace tavolix
