// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulationRunner.h"

#include <QTimer>

#include <algorithm>
#include <atomic>

#include "platform/ThreadPriority.h"

namespace tavolix {

// What a run and the runner share: its stop flag and its progress. Each run
// has its own, so a cancelled run still stopping never counts towards the
// next one.
struct SimulationRunner::Run {
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};  // its thread has nothing left to do but end
    std::atomic<std::uint64_t> coupsDone{0};
    std::atomic<std::uint64_t> total{0};
};

SimulationRunner::SimulationRunner(QObject* parent)
    : QObject(parent)
    , timer_(new QTimer(this))
{
    // The progress, and cancelled runs that have ended, are looked at on
    // this timer.
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, &SimulationRunner::tick);
}

SimulationRunner::~SimulationRunner()
{
    // Every run checks its stop flag every few thousand coups, so this waits
    // a few milliseconds at most.
    if (run_) {
        run_->stop = true;
        worker_.join();
    }
    for (auto& [thread, run] : stopping_) {
        run->stop = true;
        thread.join();
    }
}

void SimulationRunner::start(const SimulationRun::Inputs& in)
{
    if (running()) {
        return;
    }
    joinEnded();
    auto run = std::make_shared<Run>();
    clock_.start();
    worker_ = std::thread([this, in, run] {
        // The simulating threads (this one and those it starts) are
        // background work: the window's event loop, waking up, goes first.
        ThreadPriority::lowerToBackground();
        auto outcome = std::make_shared<SimulationRun::Outcome>();
        try {
            *outcome = SimulationRun::run(in, run->coupsDone, run->total, run->stop);
        } catch (...) {
            // SimulationRun answers its own failures; nothing may end the
            // program and the evening at the table with it.
            outcome->result.reset();
            outcome->error = "Die Simulation ist an einem unerwarteten Fehler gescheitert; es wurde nichts übernommen.";
        }
        run->ended = true;
        QMetaObject::invokeMethod(
            this, [this, run, outcome] { finish(run, outcome); }, Qt::QueuedConnection);
    });
    run_ = std::move(run);
    timer_->start();
}

void SimulationRunner::cancel()
{
    if (!running()) {
        return;
    }
    // The run stops within a few thousand coups; its thread is joined once
    // it has, never here: the table's window would freeze meanwhile.
    run_->stop = true;
    stopping_.emplace_back(std::move(worker_), std::move(run_));
    run_.reset();
}

void SimulationRunner::joinEnded()
{
    for (auto it = stopping_.begin(); it != stopping_.end();) {
        if (it->second->ended) {
            it->first.join();  // past its last step: at once
            it = stopping_.erase(it);
        } else {
            ++it;
        }
    }
    if (!running() && stopping_.empty()) {
        timer_->stop();
    }
}

void SimulationRunner::finish(const std::shared_ptr<Run>& run,
                              const std::shared_ptr<SimulationRun::Outcome>& outcome)
{
    if (run != run_) {
        joinEnded();  // a cancelled run has ended
        return;
    }
    worker_.join();  // past its last step: at once
    run_.reset();
    joinEnded();
    Q_EMIT finished(outcome);
}

void SimulationRunner::tick()
{
    joinEnded();
    if (!run_) {
        return;
    }
    const std::uint64_t total = run_->total.load();
    const std::uint64_t done = std::min(run_->coupsDone.load(std::memory_order_relaxed), total);
    if (total == 0) {
        return;
    }
    Q_EMIT progressed(done, total, static_cast<double>(clock_.elapsed()) / 1000.0);
}

}  // namespace tavolix
