// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QString>

#include "CustomPlot.h"
#include "sim/SimulationRun.h"

namespace tavolix {

// The simulation window's two charts: the results of the evenings as a
// histogram with the zero line, the mean and the 5 % and 95 % marks, and
// the balance of five evenings (the worst, 5 %, the median, 95 %, the best)
// coup by coup, each named with its result in the legend.
class SimulationCharts {
public:
    explicit SimulationCharts(QWidget* parent);

    QCustomPlot* histogram() const { return histogram_; }
    QCustomPlot* paths() const { return paths_; }

    // Empty charts, with no value of an earlier run in the legends.
    void clear();
    void show(const SimulationRun::Result& result);
    // Both charts as PNG files; false when one could not be written.
    bool save(const QString& histogramFile, const QString& pathsFile) const;

private:
    QCustomPlot* histogram_;
    QCPGraph* bars_;
    std::array<QCPGraph*, 4> marks_{};  // zero, mean, 5 %, 95 %
    QCustomPlot* paths_;
    std::array<QCPGraph*, 5> pathLines_{};
};

}  // namespace tavolix
