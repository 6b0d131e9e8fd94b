// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <QWidget>

#include "stats/EveningLimits.h"
#include "stats/EveningStatistics.h"
#include "stats/SpanFigures.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace tavolix {

class FiguresTab;
class FiguresWorker;
class HistoryTab;

// The statistics of the evening, in a window of its own beside the main
// window, on five pages: "Verlauf" (HistoryTab), then the figures of the
// last numbers, each beside what a fair wheel gives: "Zahlen", "Restanten",
// "Chancen" and "Kessel". The span of those four is chosen once for all of
// them, on those pages alone. refresh() follows every coup, undo and
// "Reset".
//
// The figures of the last 37, 74 or 111 numbers cost little and are shown
// at once. Those of a long whole evening are computed on a thread of their
// own (FiguresWorker), so that typing never waits for them; until they
// come, the pages show the figures before, and the span line says so. One
// computation at a time: the coups typed while it runs are taken together
// into the next one, so that the numbers are handed over once per
// computation, not once per coup.
//
// The window keeps its own copy of the evening's numbers in step with
// refresh() by the numbers added or taken back: a coup costs the same
// however long the evening. Hidden, it stops following them, and takes all
// of them again when it is refreshed next.
class StatisticsWindow : public QWidget {
    Q_OBJECT

public:
    // The spans the player can choose, in the order offered.
    static constexpr std::array<std::size_t, 4> Spans = {37, 74, 111, SpanFigures::WholeEvening};
    // Whole evenings up to this many coups are computed at once.
    static constexpr std::size_t ShownAtOnce = 111;

    explicit StatisticsWindow(QWidget* parent = nullptr);
    ~StatisticsWindow() override;

    void refresh(const EveningStatistics& evening);
    // The limits of the evening: lines on the chart, and how far the evening
    // is from each. Takes effect with the next refresh().
    void setLimits(const EveningLimits& limits);

    // The span chosen: one of Spans.
    std::size_t span() const;
    // The figures shown are those of the numbers of the last refresh().
    bool figuresCurrent() const { return pending_ == 0 && !stale_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Brings numbers_ up to date with `numbers`; whether they changed.
    bool followNumbers(const std::vector<Number>& numbers);
    void computeFigures();
    void showFigures(const SpanFigures& figures);
    void showSpanLine();

    QWidget* spanRow_;  // the span's caption, choice and line
    QComboBox* span_;
    QLabel* spanLine_;
    QTabWidget* tabs_;
    HistoryTab* history_;
    std::vector<FiguresTab*> pages_;
    FiguresWorker* worker_ = nullptr;  // made when first needed

    std::vector<Number> numbers_;  // those of the last refresh()
    bool followed_ = false;        // numbers_ followed every change since the window was shown
    // Counts up whenever numbers are taken back: figures of numbers of an
    // older count are no figures of the first numbers of these.
    std::uint64_t takenBack_ = 0;
    std::size_t shownCoups_ = 0;   // the coups of the figures shown
    std::uint64_t pending_ = 0;    // the worker's request awaited, or 0
    std::uint64_t pendingTakenBack_ = 0;  // takenBack_ when it was made
    bool stale_ = false;           // numbers changed since the request awaited was made
};

}  // namespace tavolix
