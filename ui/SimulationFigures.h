// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "sim/SimulationRun.h"

class QGridLayout;
class QLabel;

namespace tavolix {

// The figures of the simulation window, a name and a value a row (the values
// "Figure0", "Figure1", … in the order of the rows): how many evenings, how
// many ended ahead or at a limit, how their results spread, what was staked,
// the house edge, the largest drawdown and the longest losing streak. "–"
// stands for every value while there is no result.
class SimulationFigures {
public:
    SimulationFigures();

    // The rows, for the window to place.
    QGridLayout* layout() const { return layout_; }

    void clear();
    // The figures of `result`; `inputs` tell whether a limit was set.
    void show(const SimulationRun::Result& result, const SimulationRun::Inputs& inputs);

private:
    QGridLayout* layout_;
    std::vector<QLabel*> values_;
};

}  // namespace tavolix
