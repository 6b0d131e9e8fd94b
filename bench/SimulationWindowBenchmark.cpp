// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the simulation window on this machine (a benchmark, not a test),
// printed one per line for bench/simulation_window.sh:
//   window_seconds S      best wall time of RUNS runs of EVENINGS evenings of
//                         COUPS random coups, from "Start" to the result shown
//   lateness_max_ms M     during a run of LONG_EVENINGS evenings: the largest
//   lateness_p99_ms P     lateness of a timer due every 10 ms, i.e. how long
//   ticks N               an event waited in the window's event loop
//   worst_at_s W          when the latest tick came, seconds into the run
//   run_s R               how long the run took, its result shown
//   cancel_ms C           how long "Abbrechen" took, one second into that run

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SimulationWindow.h"

using namespace tavolix;

namespace {

int setting(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : otherwise;
}

void prepare(SimulationWindow& window, int coups, int evenings)
{
    window.findChild<QRadioButton*>(QStringLiteral("SourceRandom"))->setChecked(true);
    window.findChild<QSpinBox*>(QStringLiteral("CoupsPerEvening"))->setValue(coups);
    window.findChild<QSpinBox*>(QStringLiteral("Evenings"))->setValue(evenings);
    window.findChild<QLineEdit*>(QStringLiteral("Seed"))->setText(QStringLiteral("1"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = setting("RUNS", 5);
    const int coups = setting("COUPS", 300);
    const int evenings = setting("EVENINGS", 10000);
    const int longEvenings = setting("LONG_EVENINGS", 1000000);

    SimulationWindow window;
    window.setDefaults(1000, {});
    window.show();
    QSignalSpy ended(&window, &SimulationWindow::runEnded);

    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        prepare(window, coups, evenings);
        QElapsedTimer clock;
        clock.start();
        window.start();
        if (!ended.wait(600'000) || !window.result()) {
            std::fprintf(stderr, "the run did not end with a result\n");
            return 1;
        }
        best = std::min(best, static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    std::printf("window_seconds %.4f\n", best);

    // A long run, with a timer due every 10 ms measuring how late it comes.
    prepare(window, coups, longEvenings);
    std::vector<double> lateness;
    double worstAt = 0;  // seconds into the run
    QElapsedTimer sinceTick;
    QElapsedTimer sinceStart;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        lateness.push_back(std::max(0.0, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6 - 10.0));
        if (lateness.back() >= *std::max_element(lateness.begin(), lateness.end())) {
            worstAt = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
        }
        sinceTick.restart();
    });
    window.start();
    sinceStart.start();
    sinceTick.start();
    ticker.start();
    if (!ended.wait(3'600'000)) {
        std::fprintf(stderr, "the long run did not end\n");
        return 1;
    }
    const double runSeconds = static_cast<double>(sinceStart.nsecsElapsed()) / 1e9;
    // A tick or two after the result is shown.
    QTest::qWait(50);
    ticker.stop();
    std::sort(lateness.begin(), lateness.end());
    if (lateness.empty()) {
        lateness.push_back(0);
    }
    std::printf("lateness_max_ms %.1f\n", lateness.back());
    std::printf("lateness_p99_ms %.1f\n", lateness[lateness.size() * 99 / 100]);
    std::printf("ticks %zu\n", lateness.size());
    std::printf("worst_at_s %.2f\n", worstAt);
    std::printf("run_s %.2f\n", runSeconds);

    // "Abbrechen" one second into the same long run.
    window.start();
    QTest::qWait(1000);
    QElapsedTimer cancelClock;
    cancelClock.start();
    window.cancel();
    std::printf("cancel_ms %.2f\n", static_cast<double>(cancelClock.nsecsElapsed()) / 1e6);
    return window.running() ? 1 : 0;
}
