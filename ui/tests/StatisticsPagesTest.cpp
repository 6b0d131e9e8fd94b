// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the statistics window beside the chart: the figures of the
// last numbers, each beside what a fair wheel gives. What they show is what
// the figures library computes and what `tavolix-sim --figures --json`
// prints for the same evening.

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

#include "FigureText.h"
#include "MainWindowFixture.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"
#include "stats/SpanFigures.h"

using namespace tavolix;

namespace {

// The numbers of a made-up evening: the same every run.
std::vector<Number> evening(std::size_t coups, unsigned seed)
{
    // The standard fixes this engine's output but not how the distribution maps it, so another
    // standard library may deal another evening from the same seed. Tests must compute what they
    // expect from the returned vector, not write counts down.
    std::mt19937 wheel(seed);
    // Both ends are inclusive: the zero and HighestNumber can come.
    std::uniform_int_distribution<Number> number(0, HighestNumber);
    std::vector<Number> numbers(coups);
    for (Number& n : numbers) {
        n = number(wheel);
    }
    return numbers;
}

bool near(double a, double b)
{
    // The JSON gives each figure in full.
    return std::abs(a - b) <= 1e-12 * std::max(1.0, std::abs(b));
}

// The lines of a tooltip longer than a tooltip's width.
QStringList longLines(const QString& tooltip)
{
    QStringList lines;
    for (const QString& line : tooltip.split(QLatin1Char('\n'))) {
        if (line.size() > FigureText::TooltipWidth) {
            lines << line;
        }
    }
    return lines;
}

// The number tables of the pages, row by row, whatever order they are
// sorted in: each number's count and gap as `f` gives them.
void compareNumberTables(const QObject* statistics, const SpanFigures& f)
{
    const auto* counts = WindowProbe::child<QTableWidget>(statistics, "NumberCounts");
    const auto* gaps = WindowProbe::child<QTableWidget>(statistics, "Gaps");
    for (int row = 0; row < WheelNumbers; ++row) {
        const auto n = static_cast<std::size_t>(counts->item(row, 0)->text().toInt());
        QCOMPARE(counts->item(row, 1)->text().toULongLong(), f.counts[n]);
        const auto m = static_cast<std::size_t>(gaps->item(row, 0)->text().toInt());
        QCOMPARE(gaps->item(row, 1)->text(),
                 f.gaps[m] ? QString::number(*f.gaps[m]) : QStringLiteral("nicht gekommen"));
    }
}

}  // namespace

class StatisticsPagesTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // `spanIndex` picks the span in the window's combo box, `spanOption` the one for the command
    // line. Both columns of a row must mean the same span, or the JSON is compared with other
    // coups.
    void pagesShowTheLibrarysFiguresAndTheJsonTheSame_data()
    {
        QTest::addColumn<int>("spanIndex");
        QTest::addColumn<QString>("spanOption");
        QTest::newRow("letzte 37") << 0 << QStringLiteral("37");
        QTest::newRow("letzte 111") << 2 << QStringLiteral("111");
        // More coups than are computed at once: on the worker's thread.
        QTest::newRow("ganzer Abend") << 3 << QStringLiteral("all");
    }

    void pagesShowTheLibrarysFiguresAndTheJsonTheSame()
    {
        QFETCH(int, spanIndex);
        QFETCH(QString, spanOption);
        StatisticsWindow* statistics = openStatistics();
        const std::vector<Number> numbers = evening(140, 20261218);
        for (const Number n : numbers) {
            WindowProbe::typeAndEnter(QString::number(n));
        }
        span(statistics)->setCurrentIndex(spanIndex);
        if (spanIndex == 3) {
            // Not yet there: the pages say that they show the figures before.
            QVERIFY(!statistics->figuresCurrent());
            QVERIFY(WindowProbe::text(statistics, "SpanCoups").endsWith(QStringLiteral("wird berechnet …")));
        }
        QTRY_VERIFY(statistics->figuresCurrent());
        const SpanFigures f = SpanFigures::of(numbers, statistics->span());
        QCOMPARE(WindowProbe::text(statistics, "SpanCoups"),
                 QStringLiteral("%1 von 140 Coups").arg(f.coups));

        compareNumberTables(statistics, f);
        if (QTest::currentTestFailed()) {
            return;
        }
        const auto* chances = WindowProbe::child<QTableWidget>(statistics, "ChanceCounts");
        for (std::size_t c = 0; c < SpanFigures::Chances.size(); ++c) {
            const int row = static_cast<int>(c);
            QCOMPARE(chances->item(row, 1)->text().toULongLong(), f.chances[c].value);
            QCOMPARE(chances->item(row, 3)->text().toULongLong(), f.runs[c].longest);
            QCOMPARE(chances->item(row, 5)->text(), FigureText::chance(f.runs[c].p));
        }
        QCOMPARE(chances->item(12, 1)->text().toULongLong(), f.zero.value);
        const auto* sectors = WindowProbe::child<QTableWidget>(statistics, "SectorCounts");
        for (std::size_t s = 0; s < f.sectors.size(); ++s) {
            QCOMPARE(sectors->item(static_cast<int>(s), 2)->text().toULongLong(), f.sectors[s].value);
        }

        // The JSON of the same evening, read from its record.
        QProcess sim;
        sim.start(QStringLiteral(TAVOLIX_SIM), {QStringLiteral("--figures"), QStringLiteral("--evening"),
                                                QStringLiteral("last"), QStringLiteral("--span"), spanOption,
                                                QStringLiteral("--json")});
        QVERIFY(sim.waitForFinished(60000));
        QCOMPARE(sim.exitCode(), 0);
        const QJsonObject json = QJsonDocument::fromJson(sim.readAllStandardOutput()).object();
        QCOMPARE(json.value(QStringLiteral("coups")).toInteger(), static_cast<qint64>(f.coups));
        const QJsonArray jsonCounts = json.value(QStringLiteral("counts")).toArray();
        for (std::size_t n = 0; n < f.counts.size(); ++n) {
            QCOMPARE(jsonCounts.at(static_cast<qsizetype>(n)).toInteger(), static_cast<qint64>(f.counts[n]));
        }
        const auto field = [&json](const char* figure, const char* name) {
            return json.value(QLatin1String(figure)).toObject().value(QLatin1String(name)).toDouble();
        };
        // Each figure: the library's, the JSON's, and the window's text.
        const auto shows = [statistics](const char* label, const QString& part) {
            const QString text = WindowProbe::text(statistics, label);
            if (!text.contains(part)) {
                qWarning("%s: \"%s\" has no \"%s\"", label, qPrintable(text), qPrintable(part));
                return false;
            }
            return true;
        };
        QVERIFY(near(field("hottest", "p"), f.hottest.p));
        QVERIFY(near(field("hottest", "expected"), f.hottest.expected));
        QVERIFY(shows("Hottest", FigureText::numbers(f.hottest.numbers) + QStringLiteral(" mit %1 Treffer").arg(f.hottest.count)));
        QVERIFY(shows("Hottest", FigureText::decimal(field("hottest", "expected"))));
        QVERIFY(shows("Hottest", FigureText::chance(field("hottest", "p"), f.hottest.pBelow)));
        QVERIFY(near(field("chi_square", "value"), f.chiSquare.value));
        QVERIFY(near(field("chi_square", "p"), f.chiSquare.p));
        QVERIFY(shows("ChiSquare", FigureText::decimal(field("chi_square", "value"))));
        QVERIFY(shows("ChiSquare", FigureText::chance(field("chi_square", "p"))));
        QCOMPARE(shows("ChiSquare", QStringLiteral("nur grob")), f.coups < SpanFigures::ChiSquareCoups);
        QVERIFY(near(field("distinct", "p"), f.distinct.p));
        QCOMPARE(field("distinct", "value"), static_cast<double>(f.distinct.value));
        QVERIFY(shows("Distinct", QStringLiteral("%1 in %2 Coups").arg(f.distinct.value).arg(f.coups)));
        QVERIFY(shows("Distinct", FigureText::decimal(field("distinct", "expected"))));
        QVERIFY(shows("Distinct", FigureText::chance(field("distinct", "p"))));
        QVERIFY(near(field("longest_gap", "p_any"), f.longestGap.pAny));
        QCOMPARE(field("longest_gap", "gap"), static_cast<double>(f.longestGap.gap));
        QVERIFY(shows("LongestGap", FigureText::numbers(f.longestGap.numbers)));
        QVERIFY(shows("LongestGap", FigureText::decimal(field("longest_gap", "expected_count"))));
        QVERIFY(shows("LongestGap", FigureText::chance(field("longest_gap", "p_any"))));
        QCOMPARE(field("favoriten", "value"), static_cast<double>(f.favourites.numbers.size()));
        QVERIFY(shows("Favourites", QStringLiteral("%1 in den letzten 37 Coups").arg(f.favourites.numbers.size())));
        QVERIFY(shows("Favourites", FigureText::numbers(f.favourites.numbers)));
        QCOMPARE(field("zero", "value"), static_cast<double>(f.zero.value));

        if (spanIndex == 0) {
            const auto* tabs = WindowProbe::child<QTabWidget>(statistics, "StatisticsTabs");
            const QStringList names{"verlauf", "zahlen", "restanten", "chancen", "kessel"};
            for (int page = 0; page < tabs->count(); ++page) {
                const_cast<QTabWidget*>(tabs)->setCurrentIndex(page);
                QVERIFY(statistics->grab().save(
                    QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/statistics-%1.png").arg(names[page])));
            }
        }
    }

    // Rows sorted by the player stay sorted, and right, as the coups come;
    // an undo takes the figures back with the coup.
    void sortedPagesFollowCoupsAndUndo()
    {
        StatisticsWindow* statistics = openStatistics();
        auto* counts = WindowProbe::child<QTableWidget>(statistics, "NumberCounts");
        // Sorted before the first coup, so every later count lands in a table already in order,
        // where a changed value may move its row.
        counts->sortByColumn(1, Qt::DescendingOrder);
        std::vector<Number> numbers = evening(60, 7);
        for (const Number n : numbers) {
            WindowProbe::typeAndEnter(QString::number(n));
        }
        // `numbers` is captured by reference, so the second call sees the shortened evening. After
        // 60 coups the span covers coups 24 to 60; after the undo it covers 23 to 59, so an older
        // coup has to come back in. A failed comparison leaves only this lambda, not the test.
        const auto check = [&] {
            const SpanFigures f = SpanFigures::of(numbers, 37);
            for (int row = 0; row < WheelNumbers; ++row) {
                const auto n = static_cast<std::size_t>(counts->item(row, 0)->text().toInt());
                QCOMPARE(counts->item(row, 1)->text().toULongLong(), f.counts[n]);
                if (row > 0) {
                    QVERIFY(counts->item(row - 1, 1)->text().toInt() >= counts->item(row, 1)->text().toInt());
                }
            }
            QCOMPARE(WindowProbe::text(statistics, "SpanCoups"),
                     QStringLiteral("37 von %1 Coups").arg(numbers.size()));
        };
        check();
        WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1")->trigger();
        numbers.pop_back();
        check();
    }

    // The whole evening's figures come from the worker, one computation at
    // a time, while the window follows the numbers by those added or taken
    // back: through coups typed while it computes, undos, "Reset", an undo
    // of the "Reset" and the window hidden and shown again, the figures
    // that stand are those of every number that stands.
    void wholeEveningFollowsCoupsUndoAndResetWhileComputing()
    {
        StatisticsWindow* statistics = openStatistics();
        std::vector<Number> numbers = evening(150, 99);
        for (const Number n : numbers) {
            WindowProbe::typeAndEnter(QString::number(n));
        }
        span(statistics)->setCurrentIndex(3);
        auto* undo = WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1");
        auto* reset = WindowProbe::child<QPushButton>(form_.get(), "Button4");
        std::mt19937 wheel(5);
        std::uniform_int_distribution<Number> number(0, HighestNumber);
        const auto type = [&](int coups) {
            for (int i = 0; i < coups; ++i) {
                numbers.push_back(number(wheel));
                WindowProbe::typeAndEnter(QString::number(numbers.back()));
            }
        };
        const auto takeBack = [&](int coups) {
            for (int i = 0; i < coups; ++i) {
                undo->trigger();
                numbers.pop_back();
            }
        };
        const auto check = [&] {
            QTRY_VERIFY(statistics->figuresCurrent());
            const SpanFigures f = SpanFigures::of(numbers, SpanFigures::WholeEvening);
            QCOMPARE(WindowProbe::text(statistics, "SpanCoups"),
                     QStringLiteral("%1 von %1 Coups").arg(numbers.size()));
            compareNumberTables(statistics, f);
            if (QTest::currentTestFailed()) {
                return;
            }
            QVERIFY(WindowProbe::text(statistics, "Distinct")
                        .contains(QStringLiteral("%1 in %2 Coups").arg(f.distinct.value).arg(f.coups)));
        };
        type(3);
        takeBack(2);
        QTest::mouseClick(reset, Qt::LeftButton);
        type(2);
        takeBack(2);
        undo->trigger();  // the "Reset": no number goes
        type(1);
        check();

        takeBack(3);
        type(2);
        check();

        // Hidden, the window sees none of it: here the two numbers it showed
        // last taken back and two typed, the last the same as before.
        statistics->hide();
        const Number last = numbers.back();
        const Number before = numbers[numbers.size() - 2];
        takeBack(2);
        for (const Number n : {static_cast<Number>((before + 1) % WheelNumbers), last}) {
            numbers.push_back(n);
            WindowProbe::typeAndEnter(QString::number(n));
        }
        type(4);
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        form_->activateWindow();
        check();
        type(1);
        takeBack(2);
        check();
    }

    // The pictures name the number under the pointer with its count; every
    // figure says how it is computed.
    void picturesAndFiguresExplainThemselves()
    {
        StatisticsWindow* statistics = openStatistics();
        play({"36", "36", "0", "5"});
        auto* tabs = WindowProbe::child<QTabWidget>(statistics, "StatisticsTabs");
        const auto tipAt = [&](const char* name, int page, QPointF share) {
            tabs->setCurrentIndex(page);
            auto* picture = WindowProbe::child<QWidget>(statistics, name);
            const QPoint at(static_cast<int>(share.x() * picture->width()), static_cast<int>(share.y() * picture->height()));
            QHelpEvent help(QEvent::ToolTip, at, picture->mapToGlobal(at));
            QApplication::sendEvent(picture, &help);
            return QToolTip::text();
        };
        // The board: the zero at the head, 36 at the top right.
        QCOMPARE(tipAt("CountBoard", 1, {0.03, 0.5}),
                 QStringLiteral("0: 1 Treffer in 4 Coups, beim fairen Rad im Mittel 0,11\n\nErwartet: Coups / 37."));
        QVERIFY(tipAt("CountBoard", 1, {0.97, 0.1}).startsWith(QStringLiteral("36: 2 Treffer")));
        QVERIFY(tipAt("CountBoard", 1, {0.5, 0.9}).startsWith(QStringLiteral("16: 0 Treffer")));
        // The wheel: the zero at the top, 32 to its right, 26 to its left.
        QVERIFY(tipAt("WheelPicture", 4, {0.5, 0.05}).startsWith(QStringLiteral("0: 1 Treffer")));
        QVERIFY(tipAt("WheelPicture", 4, {0.58, 0.05}).startsWith(QStringLiteral("32: 0 Treffer")));
        QVERIFY(tipAt("WheelPicture", 4, {0.42, 0.05}).startsWith(QStringLiteral("26: 0 Treffer")));
        for (const char* figure : {"Hottest", "ChiSquare", "Favourites", "LongestGap", "Distinct"}) {
            QVERIFY2(WindowProbe::child<QLabel>(statistics, figure)->toolTip().size() > 40, figure);
        }
        for (const char* page : {"NumbersTabMeaning", "SleepersTabMeaning", "ChancesTabMeaning", "WheelTabMeaning"}) {
            QVERIFY2(WindowProbe::text(statistics, page).contains(QStringLiteral("/37")), page);
        }
    }

    // Every tooltip of the window fits a laptop's screen: no line longer
    // than the width, the pictures' own included. Every figure of
    // "Verlauf" has one, its caption too.
    void tooltipsAreWrappedAndVerlaufHasThem()
    {
        StatisticsWindow* statistics = openStatistics();
        play({"36", "36", "0", "5", "17", "23"});
        QStringList tooltips;
        for (const QWidget* widget : statistics->findChildren<QWidget*>()) {
            tooltips << widget->toolTip();
        }
        for (const QTableWidget* table : statistics->findChildren<QTableWidget*>()) {
            for (int column = 0; column < table->columnCount(); ++column) {
                tooltips << table->horizontalHeaderItem(column)->toolTip();
                for (int row = 0; row < table->rowCount(); ++row) {
                    tooltips << table->item(row, column)->toolTip();
                }
            }
        }
        auto* tabs = WindowProbe::child<QTabWidget>(statistics, "StatisticsTabs");
        for (const auto& [name, page] : {std::pair("CountBoard", 1), std::pair("WheelPicture", 4)}) {
            tabs->setCurrentIndex(page);
            auto* picture = WindowProbe::child<QWidget>(statistics, name);
            for (int x = 1; x < 20; ++x) {
                const QPoint at(x * picture->width() / 20, picture->height() / 10);
                QHelpEvent help(QEvent::ToolTip, at, picture->mapToGlobal(at));
                QApplication::sendEvent(picture, &help);
                tooltips << QToolTip::text();
            }
        }
        tooltips.removeAll(QString());
        QVERIFY(tooltips.size() > 40);
        for (const QString& tooltip : tooltips) {
            QVERIFY2(longLines(tooltip).isEmpty(), qPrintable(tooltip));
        }
        // Words first: a formula comes after them, never alone at the top.
        const QString hottest = WindowProbe::child<QLabel>(statistics, "Hottest")->toolTip();
        QVERIFY(hottest.startsWith(QStringLiteral("Die Zahl mit den meisten Treffern")));
        QVERIFY(hottest.indexOf(QStringLiteral("\n\n")) > 0);

        // "Verlauf": every figure and its caption, and the chart.
        const auto* history = WindowProbe::child<QWidget>(statistics, "HistoryTab");
        int figures = 0;
        for (const QLabel* label : history->findChildren<QLabel*>()) {
            QVERIFY2(label->toolTip().size() > 20, qPrintable(label->objectName() + label->text()));
            ++figures;
        }
        QCOMPARE(figures, 2 * 16);
        QVERIFY(WindowProbe::child<QWidget>(statistics, "BalanceChart")->toolTip().size() > 100);
    }

    // "Spanne" stands on the pages it counts for, not on "Verlauf".
    void spanOnlyOnThePagesThatUseIt()
    {
        StatisticsWindow* statistics = openStatistics();
        play({"7"});
        auto* tabs = WindowProbe::child<QTabWidget>(statistics, "StatisticsTabs");
        const QComboBox* chooser = span(statistics);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QCOMPARE(chooser->isVisible(), page > 0);
            QCOMPARE(tabs->currentWidget()->isAncestorOf(chooser), page > 0);
        }
        tabs->setCurrentIndex(0);
        QVERIFY(!chooser->isVisible());
        tabs->setCurrentIndex(2);
        QVERIFY(chooser->isVisible());
        // The keyboard goes from the pages' tabs to the span, then into the page.
        QCOMPARE(tabs->tabBar()->nextInFocusChain(), chooser);
        QCOMPARE(WindowProbe::text(statistics, "SpanCoups"), QStringLiteral("1 von 1 Coup"));
    }

    // "Restanten": that some number is long missing is called the rule only
    // where the chance says so. A whole evening of 150 coups without the
    // zero: 46,94 %, not the rule; the last 37 of them: the rule.
    void sleepersSentenceFollowsTheFigure()
    {
        StatisticsWindow* statistics = openStatistics();
        std::vector<Number> numbers = evening(150, 11);
        for (Number& n : numbers) {
            n = n == 0 ? 36 : n;
            WindowProbe::typeAndEnter(QString::number(n));
        }
        span(statistics)->setCurrentIndex(3);
        QTRY_VERIFY(statistics->figuresCurrent());
        const SpanFigures whole = SpanFigures::of(numbers, SpanFigures::WholeEvening);
        QCOMPARE(whole.longestGap.gap, 150U);
        QCOMPARE(FigureText::chance(whole.longestGap.pAny), QStringLiteral("46,94 %"));
        const QString sentence = WindowProbe::text(statistics, "SleepersTabMeaning");
        QVERIFY2(sentence.contains(QStringLiteral("150 Coups oder länger ausbleibt, kommt beim fairen Rad mit der "
                                                  "Chance 46,94 % vor.")),
                 qPrintable(sentence));
        QVERIFY(!sentence.contains(QStringLiteral("Regel")));
        QVERIFY(sentence.startsWith(QStringLiteral("Eine lange ausgebliebene Zahl ist nicht fällig")));

        span(statistics)->setCurrentIndex(0);
        QVERIFY(WindowProbe::text(statistics, "SleepersTabMeaning").contains(QStringLiteral("die Regel")));
    }

    // One form for every chance: per cent while two decimals show it, its
    // odds below, "<" where only a bound is known; "0,00 %" only for nil.
    void chancesReadAsTheyAre_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<bool>("below");
        QTest::addColumn<QString>("text");
        QTest::newRow("per cent") << 0.1096 << false << QStringLiteral("10,96 %");
        QTest::newRow("smallest per cent") << 0.00005 << false << QStringLiteral("0,01 %");
        QTest::newRow("odds") << 1.6e-5 << false << QStringLiteral("1 : 62.500");
        QTest::newRow("odds rounded") << 4.9e-5 << false << QStringLiteral("1 : 20.400");
        QTest::newRow("odds in powers") << 3.666e-22 << false << QStringLiteral("1 : 2,73 · 10²¹");
        QTest::newRow("mantissa rounded up") << 1.0 / 9.996e9 << false << QStringLiteral("1 : 1,00 · 10¹⁰");
        QTest::newRow("simulated, none so high") << 1.0 / 20000 << true << QStringLiteral("< 1 : 20.000");
        QTest::newRow("below a double") << std::numeric_limits<double>::min() << false
                                        << QStringLiteral("< 1 : 4,49 · 10³⁰⁷");
        QTest::newRow("nil") << 0.0 << false << QStringLiteral("0,00 %");
    }

    void chancesReadAsTheyAre()
    {
        QFETCH(double, p);
        QFETCH(bool, below);
        QFETCH(QString, text);
        QCOMPARE(FigureText::chance(p, below), text);
    }

    // 37 coups with one number 21 times: its chance is tiny, not nil, and
    // reads so.
    void tinyChanceIsNotShownAsNil()
    {
        StatisticsWindow* statistics = openStatistics();
        std::vector<Number> numbers;
        for (int i = 0; i < 37; ++i) {
            numbers.push_back(i % 2 == 0 || i < 5 ? 17 : static_cast<Number>(18 + i / 2));
            WindowProbe::typeAndEnter(QString::number(numbers.back()));
        }
        const SpanFigures f = SpanFigures::of(numbers, 37);
        QCOMPARE(f.hottest.count, 21U);
        const QString hottest = WindowProbe::text(statistics, "Hottest");
        QVERIFY2(hottest.endsWith(QStringLiteral("so hoch oder höher: 1 : 2,73 · 10²¹")), qPrintable(hottest));
        for (const char* figure : {"Hottest", "ChiSquare", "Distinct", "LongestGap"}) {
            const QString text = WindowProbe::text(statistics, figure);
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("(^|[^0-9])0,00 %"))), qPrintable(text));
        }
    }

    // The program may end while the figures of a long evening are
    // computed: the window waits for them and goes.
    void endingWhileComputing()
    {
        StatisticsWindow* statistics = openStatistics();
        for (const Number n : evening(400, 3)) {
            WindowProbe::typeAndEnter(QString::number(n));
        }
        span(statistics)->setCurrentIndex(3);
        // Without this the figures might already be done, and the test would pass without ending
        // during a computation.
        QVERIFY(!statistics->figuresCurrent());
        // Becomes null when the window is destroyed. No event loop runs after the reset, so the
        // window must be gone when the reset returns, not be left for a deferred deletion.
        const QPointer<StatisticsWindow> watched(statistics);
        form_.reset();
        QVERIFY(watched.isNull());
    }

private:
    // The window is found among the children of `form_`, which owns it; callers must not delete
    // it. Activation and focus then go back to the main window's entry field, where the next
    // numbers are typed.
    StatisticsWindow* openStatistics()
    {
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        form_->activateWindow();
        WindowProbe::child<QLineEdit>(form_.get(), "Edit1")->setFocus();
        return statistics;
    }

    // The combo box for choosing the span, not to be confused with StatisticsWindow::span(), whose
    // result SpanFigures::of takes.
    static QComboBox* span(StatisticsWindow* statistics)
    {
        return WindowProbe::child<QComboBox>(statistics, "Span");
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because a class with
// Q_OBJECT is defined in a source file.
QTEST_MAIN(StatisticsPagesTest)
#include "StatisticsPagesTest.moc"
