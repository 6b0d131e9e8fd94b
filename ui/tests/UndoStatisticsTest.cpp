// Taking entries back with Ctrl+Z, and the statistics window following the
// evening, driven as a player uses them.

#include <algorithm>
#include <functional>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Appearance.h"
#include "CustomPlot.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"
#include "platform/Utf8Path.h"
#include "sim/PermanenceReader.h"

using namespace tavolix;

class UndoStatisticsTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // After undo the window shows exactly what it showed before the action,
    // whatever the action was.
    void undoRestoresTheWindowAfterEachKindOfAction()
    {
        QVERIFY(!undo_->isEnabled());
        play({"1", "2", "3", "4", "5"});

        // A number: the field holds it again, selected, ready to be typed over.
        QTest::keyClicks(edit_, QStringLiteral("7"));
        const QStringList beforeNumber = WindowProbe::snapshot(form_.get());
        QTest::keyClick(edit_, Qt::Key_Return);
        QVERIFY(WindowProbe::snapshot(form_.get()) != beforeNumber);
        QVERIFY(undo_->isEnabled());
        pressUndo();
        QCOMPARE(WindowProbe::snapshot(form_.get()), beforeNumber);
        QCOMPARE(QApplication::focusWidget(), edit_);
        QCOMPARE(edit_->selectedText(), QStringLiteral("7"));
        QTest::keyClick(edit_, Qt::Key_Return);  // confirmed again: the same coup

        // "Reset".
        edit_->clear();
        const QStringList beforeReset = WindowProbe::snapshot(form_.get());
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);
        QVERIFY(WindowProbe::snapshot(form_.get()) != beforeReset);
        pressUndo();
        QCOMPARE(WindowProbe::snapshot(form_.get()), beforeReset);

        // A start balance.
        const QStringList beforeBalance = WindowProbe::snapshot(form_.get());
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            QTest::keyClicks(WindowProbe::child<QLineEdit>(dialog, "Edit1"), QStringLiteral("+2500"));
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("+2500"));
        pressUndo();
        QCOMPARE(WindowProbe::snapshot(form_.get()), beforeBalance);
        QCOMPARE(form_->game().bank().Anfangssaldo(), 1000);
    }

    // Ctrl+Z again and again, back to the start of the run, and no further.
    void manyUndosBackToTheStart()
    {
        const QStringList atStart = withoutEntry(WindowProbe::snapshot(form_.get()));
        const Game startGame = form_->game();
        const char* numbers[] = {"17", "3", "0", "36", "12", "5", "8", "22", "3", "31", "9", "14", "2", "27"};
        std::vector<QStringList> seen;
        for (const char* n : numbers) {
            seen.push_back(withoutEntry(WindowProbe::snapshot(form_.get())));
            WindowProbe::typeAndEnter(QString::fromLatin1(n));
        }
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);
        edit_->setFocus();
        pressUndo();  // the "Reset"
        for (int i = static_cast<int>(std::size(numbers)) - 1; i >= 0; --i) {
            pressUndo();
            QCOMPARE(withoutEntry(WindowProbe::snapshot(form_.get())), seen[static_cast<std::size_t>(i)]);
            QCOMPARE(edit_->text(), QString::fromLatin1(numbers[i]));
        }
        QCOMPARE(withoutEntry(WindowProbe::snapshot(form_.get())), atStart);
        QVERIFY(form_->game() == startGame);
        QVERIFY(!undo_->isEnabled());
        pressUndo();  // nothing left: nothing happens
        QVERIFY(form_->game() == startGame);
        QCOMPARE(edit_->text(), QStringLiteral("17"));
    }

    void typoCorrectedAsIfItNeverHappened()
    {
        GameSession reference;  // the evening without the typo
        reference.startUp();
        for (const char* n : {"4", "19", "21", "2"}) {
            reference.enter(n);
            WindowProbe::typeAndEnter(QString::fromLatin1(n));
        }
        ModalDriver::onNext("QMessageBox", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); });
        WindowProbe::typeAndEnter(QStringLiteral("52"));  // rejected: nothing to take back
        edit_->clear();
        WindowProbe::typeAndEnter(QStringLiteral("35"));  // meant 25
        pressUndo();
        QCOMPARE(edit_->text(), QStringLiteral("35"));
        QTest::keyClicks(edit_, QStringLiteral("25"));  // types over the selection
        QTest::keyClick(edit_, Qt::Key_Return);
        reference.enter("25");
        QVERIFY(form_->game() == reference.game());
        QCOMPARE(WindowProbe::marked(form_.get()), QList<int>({2, 4, 19, 21, 25}));
    }

    void statisticsFollowTheEvening()
    {
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        QVERIFY(statistics != nullptr);
        QVERIFY(statistics->isVisible());
        QVERIFY(!statistics->isModal());
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        edit_->setFocus();
        play({"1", "2", "3", "4", "5", "7", "3", "8"});  // the main window takes input as before
        const auto figure = [&](const char* name) { return WindowProbe::text(statistics, name); };
        QCOMPARE(figure("Coups"), QStringLiteral("8"));
        QCOMPARE(figure("Bets"), QStringLiteral("2"));
        QCOMPARE(figure("Hits"), QStringLiteral("1"));
        QCOMPARE(figure("HitRate5"), QStringLiteral("0,00 % bei 1 Satz (Theorie 13,51 %)"));
        QCOMPARE(figure("HitRate6"), QStringLiteral("100,00 % bei 1 Satz (Theorie 16,22 %)"));
        QCOMPARE(figure("HitRate7"), QStringLiteral("– bei 0 Sätzen (Theorie 18,92 %)"));
        QCOMPARE(figure("PiecesStaked"), QStringLiteral("11"));
        QCOMPARE(figure("PiecesWon"), QStringLiteral("36"));
        QCOMPARE(figure("Net"), QStringLiteral("+25 Stücke"));
        QCOMPARE(figure("HouseEdge"), QStringLiteral("-227,27 % (Theorie 2,70 %)"));
        QCOMPARE(figure("Drawdown"), QStringLiteral("5 Stücke"));
        QCOMPARE(figure("DifferentNumbers"),
                 QStringLiteral("7 verschiedene Zahlen in den letzten 8 Coups (erwartet 23,6 in 37)"));
        QVERIFY(figure("MissingNumbers").startsWith(QStringLiteral("0, 6, 9, 10, 11")));

        const QList<QPointF> expected = {{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000}, {4, 1000},
                                         {5, 1000}, {6, 995},  {7, 1025}, {8, 1025}};
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)), expected);

        pressUndo();
        QCOMPARE(figure("Coups"), QStringLiteral("7"));
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)).size(), 8);
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);
        QCOMPARE(figure("Coups"), QStringLiteral("7"));  // a new series, the same evening
        QCOMPARE(figure("Net"), QStringLiteral("+25 Stücke"));
    }

    // A new start balance moves the balance, not the money: no drawdown, the
    // same house edge, and no step in the chart. The balance line is the
    // evening's result drawn at the start balance now in force, from coup 0
    // on, also for a start balance set before the first number; the
    // reference line stands at that start balance.
    void statisticsOfAChangedStartBalance()
    {
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        // Straight into the entry field: after the dialog the window system
        // hands the focus back only a moment later (much later under the
        // sanitizers).
        const auto enter = [this](std::initializer_list<const char*> numbers) {
            for (const char* n : numbers) {
                QTest::keyClicks(edit_, QString::fromLatin1(n));
                QTest::keyClick(edit_, Qt::Key_Return);
            }
        };
        const auto setStartBalance = [this](const char* text) {
            ModalDriver::onNext("tavolix::TForm2", [text](QWidget* dialog) {
                auto* field = WindowProbe::child<QLineEdit>(dialog, "Edit1");
                field->setText(QString::fromLatin1(text));
                QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
            });
            WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        };
        const auto level = [](int coups, double balance) {
            QList<QPointF> points;
            for (int i = 0; i <= coups; ++i) {
                points.append(QPointF(i, balance));
            }
            return points;
        };
        setStartBalance("500");  // before the first number: where the evening starts
        enter({"1", "2", "3"});
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)), level(3, 500));
        QCOMPARE(WindowProbe::points(referenceSeries(statistics)), QList<QPointF>({{0, 500}, {3, 500}}));

        setStartBalance("100");
        enter({"4"});
        const auto figure = [&](const char* name) { return WindowProbe::text(statistics, name); };
        QCOMPARE(figure("Drawdown"), QStringLiteral("0 Stücke"));
        QCOMPARE(figure("Net"), QStringLiteral("0 Stücke"));
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)), level(4, 100));
        QCOMPARE(WindowProbe::points(referenceSeries(statistics)), QList<QPointF>({{0, 100}, {4, 100}}));

        enter({"5", "7", "3"});  // a bet lost, then a hit: the house edge as without the change
        QCOMPARE(figure("Drawdown"), QStringLiteral("5 Stücke"));
        QCOMPARE(figure("HouseEdge"), QStringLiteral("-227,27 % (Theorie 2,70 %)"));
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)).last(), QPointF(7, 125));
        QCOMPARE(WindowProbe::points(referenceSeries(statistics)).last(), QPointF(7, 100));
        for (int i = 0; i < 5; ++i) {
            undo_->trigger();  // back before the new start balance: the whole line goes back to 500
        }
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)), level(3, 500));
        QCOMPARE(WindowProbe::points(referenceSeries(statistics)), QList<QPointF>({{0, 500}, {3, 500}}));
    }

    // Coups and balances are whole numbers: each label a different whole
    // number, and a balance above 2^31 written as it is.
    void statisticsAxesOfWholeNumbers()
    {
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        ModalDriver::onNext("tavolix::TForm2", [](QWidget* dialog) {
            WindowProbe::child<QLineEdit>(dialog, "Edit1")->setText(QStringLiteral("2147483647"));
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        QCOMPARE(form_->game().bank().Anfangssaldo(), 2147483647);
        for (const char* n : {"1", "2", "3"}) {
            QTest::keyClicks(edit_, QString::fromLatin1(n));
            QTest::keyClick(edit_, Qt::Key_Return);
        }
        auto* view = WindowProbe::child<QCustomPlot>(statistics, "BalanceChart");
        for (const char axis : {'x', 'y'}) {
            const QList<qint64> labels = WindowProbe::axisLabels(view, axis);
            const QByteArray where = QByteArray(1, axis) + ": " + WindowProbe::listed(labels);
            QVERIFY2(labels.size() >= 2, where.constData());
            QVERIFY2(std::adjacent_find(labels.begin(), labels.end(), std::greater_equal<>()) == labels.end(),
                     where.constData());
        }
        // Around the start balance set before the first number, and above
        // 2^31 - 1 without wrapping.
        const QList<qint64> balances = WindowProbe::axisLabels(view, 'y');
        QVERIFY2(balances.front() >= 2147483000, WindowProbe::listed(balances).constData());
        QVERIFY2(balances.back() > 2147483647, WindowProbe::listed(balances).constData());
    }

    // A few hundred coups of a real permanence; the picture of the
    // statistics window goes into the build tree for the README.
    void statisticsOfARealEvening()
    {
        // TAVOLIX_PERMANENCE_DIR, when set, names another folder of real
        // permanences than the one beside the project.
        const QString dir = qEnvironmentVariable("TAVOLIX_PERMANENCE_DIR", QStringLiteral(TAVOLIX_PERMANENCE_DIR));
        const QString path = dir + QStringLiteral("/wiesbaden_t1.txt");
        std::FILE* file = Utf8Path::open(path.toStdString(), "rb");
        if (file == nullptr) {
            QSKIP(qPrintable(QStringLiteral("no real permanence at %1").arg(path)));
        }
        PermanenceReader reader(file);
        std::vector<Number> numbers(400);
        numbers.resize(reader.read(numbers));
        std::fclose(file);
        QCOMPARE(numbers.size(), std::size_t{400});

        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        form_->activateWindow();
        edit_->setFocus();
        for (const Number n : numbers) {
            WindowProbe::typeAndEnter(QString::number(n));
        }
        QCOMPARE(WindowProbe::text(statistics, "Coups"), QStringLiteral("400"));
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)).size(), 401);
        QCOMPARE(WindowProbe::points(balanceSeries(statistics)).last().y(),
                 static_cast<double>(form_->game().bank().SaldoNeu()));
        // Beside it what a fair wheel gives: the expected line and the band
        // of one standard deviation around it, up to the last coup.
        const EveningStatistics& evening = form_->table().statistics();
        const double mean = 1000 + evening.expectedResult(400);
        QVERIFY(mean < 1000 - 1402 / 37.0 + 1e-9 && mean > 1000 - 1402 / 37.0 - 1e-9);
        const QPointF expected = WindowProbe::points(graphNamed(statistics, "Erwartung beim fairen Rad")).last();
        QCOMPARE(expected, QPointF(400, mean));
        const QPointF band = WindowProbe::points(graphNamed(statistics, "Zufallsband ±1 und ±2 σ")).last();
        QCOMPARE(band, QPointF(400, mean + evening.resultDeviation(400)));
        QVERIFY(evening.resultDeviation(400) > 100);  // 239 bets of 5 to 7 numbers
        const QImage picture = statistics->grab().toImage();
        QVERIFY(picture.save(QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/statistics.png")));
    }

private:
    void windowOpened() override
    {
        edit_ = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        undo_ = WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1");
    }

    // Ctrl+Z wherever the focus is, as the player presses it.
    void pressUndo()
    {
        QTRY_VERIFY2(QApplication::focusWidget(), "no widget has the focus");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    }

    static QStringList withoutEntry(QStringList snapshot)
    {
        snapshot.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("Edit1")); });
        return snapshot;
    }

    static QCPGraph* balanceSeries(QWidget* statistics)
    {
        return WindowProbe::child<QCustomPlot>(statistics, "BalanceChart")->graph(0);
    }

    static QCPGraph* graphNamed(QWidget* statistics, const QString& name)
    {
        auto* chart = WindowProbe::child<QCustomPlot>(statistics, "BalanceChart");
        for (int i = 0; i < chart->graphCount(); ++i) {
            if (chart->graph(i)->name() == name) {
                return chart->graph(i);
            }
        }
        qFatal("no line named %s", qPrintable(name));
    }

    static QCPGraph* referenceSeries(QWidget* statistics)
    {
        return WindowProbe::child<QCustomPlot>(statistics, "BalanceChart")->graph(1);
    }

    QLineEdit* edit_ = nullptr;
    QAction* undo_ = nullptr;
};

QTEST_MAIN(UndoStatisticsTest)
#include "UndoStatisticsTest.moc"
