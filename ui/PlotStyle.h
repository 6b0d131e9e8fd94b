// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPen>
#include <QString>

#include "CustomPlot.h"

namespace tavolix {

// The look the windows' charts share: the window's font for labels and
// legend, axes of whole numbers (WholeTicker), the legend below the plot,
// and nothing the mouse can drag or zoom.
class PlotStyle {
public:
    enum class Legend { Below, Beside };
    // A chart with its legend below the plot (its entries side by side, two
    // to a row) or beside it (one below the other), and a title above when
    // one is given.
    static QCustomPlot* make(QWidget* parent, Legend legend = Legend::Below, const QString& title = {});
    // A line with its name in the legend.
    static QCPGraph* addLine(QCustomPlot* plot, const QString& name, const QPen& pen);
    // A line that is not drawn now is not in the legend either.
    static void hide(QCPGraph* graph);
    static void show(QCPGraph* graph);
};

}  // namespace tavolix
