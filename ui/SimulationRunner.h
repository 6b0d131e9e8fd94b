// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "sim/SimulationRun.h"

class QTimer;

namespace tavolix {

// Plays a simulation on threads of its own, one run at a time, so that the
// window it belongs to (and the table beside it) stays usable meanwhile. A
// cancelled run is left to stop in the background and joined once it has
// ended: neither cancelling nor closing waits for it.
class SimulationRunner : public QObject {
    Q_OBJECT

public:
    explicit SimulationRunner(QObject* parent = nullptr);
    // Stops every run and waits for it: a few milliseconds at most.
    ~SimulationRunner() override;

    bool running() const { return run_ != nullptr; }
    // Plays `in`, which SimulationRun::check() has passed.
    void start(const SimulationRun::Inputs& in);
    // Stops the run under way; nothing of it is answered. Returns at once.
    void cancel();

Q_SIGNALS:
    // A tenth of a second apart while a run is under way and knows how many
    // coups it plays: `done` of `total` coups after `seconds`.
    void progressed(std::uint64_t done, std::uint64_t total, double seconds);
    // The run under way ended, with a result or an error; never after
    // cancel().
    void finished(const std::shared_ptr<SimulationRun::Outcome>& outcome);

private:
    struct Run;
    void tick();
    void finish(const std::shared_ptr<Run>& run, const std::shared_ptr<SimulationRun::Outcome>& outcome);
    void joinEnded();

    QTimer* timer_;
    std::shared_ptr<Run> run_;  // the run under way; a late answer of another one is dropped
    std::thread worker_;        // its thread
    // Cancelled runs still stopping.
    std::vector<std::pair<std::thread, std::shared_ptr<Run>>> stopping_;
    QElapsedTimer clock_;
};

}  // namespace tavolix
