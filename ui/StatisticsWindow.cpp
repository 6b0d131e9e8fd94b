// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatisticsWindow.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Appearance.h"
#include "ChancesTab.h"
#include "FigureText.h"
#include "FiguresWorker.h"
#include "GermanText.h"
#include "HistoryTab.h"
#include "NumbersTab.h"
#include "SleepersTab.h"
#include "WheelTab.h"

namespace tavolix {

StatisticsWindow::StatisticsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    setWindowTitle(QStringLiteral("Tavolix – Statistik"));
    setFont(Appearance::windowFont());

    span_ = new QComboBox(this);
    span_->setObjectName(QStringLiteral("Span"));
    span_->addItems({QStringLiteral("letzte 37"), QStringLiteral("letzte 74"), QStringLiteral("letzte 111"),
                     QStringLiteral("ganzer Abend")});
    span_->setToolTip(FigureText::tooltip(QStringLiteral(
        "Über welche Coups die Seiten Zahlen, Restanten, Chancen und Kessel zählen: die zuletzt eingegebenen, auch "
        "die, bei denen das System nicht setzte.")));
    // The span stands only on the pages it counts for: the row moves to
    // the page in front, and goes with it when "Verlauf" comes forward.
    spanRow_ = new QWidget(this);
    spanRow_->setObjectName(QStringLiteral("SpanRow"));
    auto* caption = new QLabel(QStringLiteral("&Spanne:"), spanRow_);
    caption->setBuddy(span_);
    span_->setParent(spanRow_);
    spanLine_ = new QLabel(spanRow_);
    spanLine_->setObjectName(QStringLiteral("SpanCoups"));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("StatisticsTabs"));
    history_ = new HistoryTab(tabs_);
    tabs_->addTab(history_, QStringLiteral("&Verlauf"));
    const auto page = [this](FiguresTab* tab, const QString& title) {
        pages_.push_back(tab);
        tabs_->addTab(tab, title);
    };
    page(new NumbersTab(tabs_), QStringLiteral("&Zahlen"));
    page(new SleepersTab(tabs_), QStringLiteral("&Restanten"));
    page(new ChancesTab(tabs_), QStringLiteral("&Chancen"));
    page(new WheelTab(tabs_), QStringLiteral("&Kessel"));

    auto* top = new QHBoxLayout(spanRow_);
    top->setContentsMargins(0, 0, 0, 4);
    top->addWidget(caption);
    top->addWidget(span_);
    top->addWidget(spanLine_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_, 1);
    resize(520, 640);

    const auto placeSpanRow = [this] {
        auto* page = qobject_cast<FiguresTab*>(tabs_->currentWidget());
        // Behind "Verlauf": on a page not shown.
        (page != nullptr ? page : pages_.front())->holdSpanRow(spanRow_);
        spanRow_->show();
        // From the page's tab to the span, then into the page.
        QWidget::setTabOrder(tabs_->tabBar(), span_);
    };
    placeSpanRow();
    connect(tabs_, &QTabWidget::currentChanged, this, placeSpanRow);
    connect(span_, &QComboBox::currentIndexChanged, this, [this] { computeFigures(); });
    showFigures(SpanFigures::of({}, span()));
}

StatisticsWindow::~StatisticsWindow() = default;

std::size_t StatisticsWindow::span() const
{
    // A combo box without a selection has index -1, which counts as the first entry, 37.
    return Spans[static_cast<std::size_t>(std::max(0, span_->currentIndex()))];
}

void StatisticsWindow::setLimits(const EveningLimits& limits)
{
    history_->setLimits(limits);
}

void StatisticsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    history_->forget();
    followed_ = false;
}

void StatisticsWindow::refresh(const EveningStatistics& evening)
{
    history_->refresh(evening);
    if (followNumbers(evening.numbers())) {
        computeFigures();
    }
}

bool StatisticsWindow::followNumbers(const std::vector<Number>& numbers)
{
    if (!followed_) {
        // Everything anew, once.
        followed_ = true;
        if (numbers_ == numbers) {
            return false;
        }
        numbers_ = numbers;
        ++takenBack_;
        return true;
    }
    // Called after every change: the numbers that stand are those up to
    // the last one that is the same, the others were taken back.
    std::size_t kept = std::min(numbers_.size(), numbers.size());
    while (kept > 0 && numbers_[kept - 1] != numbers[kept - 1]) {
        --kept;
    }
    if (kept == numbers_.size() && kept == numbers.size()) {
        return false;
    }
    if (kept < numbers_.size()) {
        numbers_.resize(kept);
        ++takenBack_;
    }
    numbers_.insert(numbers_.end(), numbers.begin() + static_cast<std::ptrdiff_t>(kept), numbers.end());
    return true;
}

void StatisticsWindow::computeFigures()
{
    const std::size_t chosen = span();
    if (chosen != SpanFigures::WholeEvening || numbers_.size() <= ShownAtOnce) {
        pending_ = 0;
        stale_ = false;
        showFigures(SpanFigures::of(numbers_, chosen));
        return;
    }
    if (worker_ == nullptr) {
        worker_ = new FiguresWorker(this);
        connect(worker_, &FiguresWorker::ready, this, [this](std::uint64_t request, const SpanFigures& figures) {
            if (request != pending_) {
                return;  // asked for before another span was chosen
            }
            pending_ = 0;
            // Figures of numbers since taken back are not shown; those of
            // fewer numbers than now are, as the span line says.
            if (pendingTakenBack_ == takenBack_) {
                showFigures(figures);
            }
            if (stale_) {
                computeFigures();
            }
        });
    }
    if (pending_ != 0) {
        // One computation at a time: these numbers go with the next one.
        stale_ = true;
        showSpanLine();
        return;
    }
    stale_ = false;
    pendingTakenBack_ = takenBack_;
    pending_ = worker_->request(numbers_, chosen);
    showSpanLine();
}

void StatisticsWindow::showFigures(const SpanFigures& figures)
{
    shownCoups_ = figures.coups;
    for (FiguresTab* page : pages_) {
        page->showFigures(figures);
    }
    showSpanLine();
}

void StatisticsWindow::showSpanLine()
{
    // What the pages show: while the newest figures are computed, those
    // before them.
    QString line = QStringLiteral("%1 von %2").arg(GermanText::whole(static_cast<std::int64_t>(shownCoups_)),
                                                   GermanText::counted(static_cast<std::int64_t>(numbers_.size()),
                                                                       QStringLiteral("Coup"), QStringLiteral("Coups")));
    if (!figuresCurrent()) {
        line += QStringLiteral(" – wird berechnet …");
    }
    spanLine_->setText(line);
}

}  // namespace tavolix
