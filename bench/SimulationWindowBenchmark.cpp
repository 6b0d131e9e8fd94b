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
// and for each of three long evenings (NAME: t1, the permanence wiesbaden_t1
// in evenings of 1,000,000 coups; t6, the same for wiesbaden_t6; random, one
// random evening of 2,000,000 coups):
//   NAME_run_s R          from "Start" to the result shown
//   NAME_late_max_ms M    the largest lateness of the 10-ms timer during the
//                         run and the second after it (on a busy machine
//                         this includes waiting for a core)
//   NAME_event_max_ms E   the longest the window's thread spent on one event
//                         in that time, whatever else the machine does
//   NAME_repaint_ms P     one repaint of the whole window with that result
//   NAME_cancel_ms C      "Abbrechen" once the coups are played and the five
//                         balance paths are being drawn
// LONG_EVENINGS=0 leaves out the runs of many random evenings, PATHS=0 the
// three long evenings.

#include <QApplication>
#include <QProgressBar>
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

// The application, timing each event the window's thread handles: the
// longest since the last reset.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --depth_;
            return handled;
        }
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        --depth_;
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        if (ms > longest_) {
            longest_ = ms;
            what_ = QByteArray(receiver->metaObject()->className()) + '/' + QByteArray::number(int(event->type()));
        }
        return handled;
    }
    double longestMs() const { return longest_; }
    // Its receiver's class and the event's type.
    const QByteArray& longestWhat() const { return what_; }
    void reset() { longest_ = 0; }

private:
    int depth_ = 0;
    double longest_ = 0;
    QByteArray what_;
};

// How late a timer due every 10 ms comes in the event loop while it runs.
class Lateness {
public:
    Lateness()
    {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, static_cast<double>(sinceTick_.nsecsElapsed()) / 1e6 - 10.0);
            sinceTick_.restart();
        });
        sinceTick_.start();
        ticker_.start();
    }
    double worstMs() const { return std::max(0.0, worst_); }

private:
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    double worst_ = 0;
};

struct LongEvening {
    const char* name;
    QString file;  // empty: one random evening
    int coups;
};

// One long evening: its run, the event loop during it, a repaint after it,
// and "Abbrechen" while the balance paths are drawn.
bool measure(SimulationWindow& window, QSignalSpy& ended, const LongEvening& evening)
{
    const auto set = [&] {
        const bool random = evening.file.isEmpty();
        window.findChild<QRadioButton*>(random ? QStringLiteral("SourceRandom") : QStringLiteral("SourceFiles"))
            ->setChecked(true);
        window.findChild<QSpinBox*>(random ? QStringLiteral("CoupsPerEvening") : QStringLiteral("EveningLength"))
            ->setValue(evening.coups);
        window.findChild<QSpinBox*>(QStringLiteral("Evenings"))->setValue(1);
        if (random) {
            window.setFiles({});
            return;
        }
        // The file is read and its order asked: Enter, oldest first.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        answer.start();
        window.setFiles({evening.file});
        while (window.choosingFiles()) {
            QTest::qWait(10);
        }
    };
    set();
    ended.clear();
    double runSeconds = 0;
    double late = 0;
    double longestEvent = 0;
    auto* app = static_cast<TimedApplication*>(QCoreApplication::instance());
    {
        app->reset();
        Lateness lateness;
        QElapsedTimer clock;
        clock.start();
        window.start();
        if (!ended.wait(600'000) || !window.result()) {
            std::fprintf(stderr, "%s: the run did not end with a result\n", evening.name);
            return false;
        }
        runSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        QTest::qWait(1000);
        late = lateness.worstMs();
        longestEvent = app->longestMs();
        std::fprintf(stderr, "%s: the longest event: type %s\n", evening.name, app->longestWhat().constData());
    }
    QElapsedTimer paint;
    paint.start();
    window.repaint();
    const double repaintMs = static_cast<double>(paint.nsecsElapsed()) / 1e6;

    set();
    ended.clear();
    window.start();
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("Progress"));
    QElapsedTimer waited;
    waited.start();
    while (ended.isEmpty() && progress->value() < progress->maximum() && waited.elapsed() < 600'000) {
        QTest::qWait(1);
    }
    double cancelMs = -1;  // the run ended before its paths could be caught
    if (ended.isEmpty()) {
        QElapsedTimer cancelClock;
        cancelClock.start();
        window.cancel();
        cancelMs = static_cast<double>(cancelClock.nsecsElapsed()) / 1e6;
    }
    if (ended.isEmpty()) {
        ended.wait(600'000);  // the run ended by itself
    }
    std::printf("%s_run_s %.2f\n%s_late_max_ms %.1f\n%s_event_max_ms %.1f\n%s_repaint_ms %.1f\n%s_cancel_ms %.1f\n",
                evening.name, runSeconds, evening.name, late, evening.name, longestEvent, evening.name, repaintMs,
                evening.name, cancelMs);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    const int runs = setting("RUNS", 5);
    const int coups = setting("COUPS", 300);
    const int evenings = setting("EVENINGS", 10000);
    const int longEvenings = setting("LONG_EVENINGS", 1000000);

    SimulationWindow window;
    window.setDefaults(1000, {});
    window.show();
    // Its first painting belongs to opening the window, not to a run.
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    QTest::qWait(200);
    QSignalSpy ended(&window, &SimulationWindow::runEnded);

    if (setting("PATHS", 1) != 0) {
        const QString folder = QStringLiteral(TAVOLIX_PERMANENCE_DIR);
        const LongEvening evenings[] = {{"t1", folder + QStringLiteral("/wiesbaden_t1.txt"), 1'000'000},
                                        {"t6", folder + QStringLiteral("/wiesbaden_t6.txt"), 1'000'000},
                                        {"random", QString(), 2'000'000}};
        for (const LongEvening& evening : evenings) {
            if (!measure(window, ended, evening)) {
                return 1;
            }
        }
    }
    if (longEvenings == 0) {
        return 0;
    }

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
