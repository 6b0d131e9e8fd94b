// SPDX-License-Identifier: GPL-3.0-or-later
// The simulation window: opened from the menu without taking the keyboard
// from the entry field, the same figures as tavolix-sim for the same inputs,
// inputs refused with a message, and a cancelled run that leaves nothing.

#include <algorithm>
#include <climits>
#include <functional>

#include <QApplication>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QJsonArray>
#include <QMenu>
#include <QProgressBar>

#include "CustomPlot.h"
#include "SimulationWindowFixture.h"

using namespace tavolix;
using namespace tavolix::simulation_test;

namespace {

const QString Wiesbaden = QStringLiteral(TAVOLIX_PERMANENCE_DIR "/wiesbaden_t1.txt");

}  // namespace

class SimulationWindowTest : public SimulationWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void opensWithoutTakingTheFocus()
    {
        QVERIFY(window_ != nullptr);
        QVERIFY(window_->isVisible());
        QVERIFY(!window_->isModal());
        QCOMPARE(window_->windowTitle(), QStringLiteral("Simulation"));
        // The next number typed still goes into the entry field.
        QVERIFY(form_->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(form_.get(), "Edit1"));
        // "6. Simulation" follows "5. Limits".
        const QList<QAction*> menu = WindowProbe::child<QMenu>(form_.get(), "Datei1")->actions();
        const auto limits = std::find_if(menu.begin(), menu.end(),
                                         [](QAction* a) { return a->objectName() == QStringLiteral("Limits1"); });
        QVERIFY(limits != menu.end() && limits + 1 != menu.end());
        QCOMPARE((*(limits + 1))->text(), QStringLiteral("6. Simulation"));
        // The defaults, the start balance the main window's.
        const SimulationRun::Inputs in = window_->inputs();
        QCOMPARE(in.source, SimulationRun::Source::Random);
        QCOMPARE(in.coups, 300U);
        QCOMPARE(in.evenings, 10000U);
        QCOMPARE(in.seed, 1U);
        QCOMPARE(in.startBalance, form_->game().bank().Anfangssaldo());
    }

    void sameFiguresAsTheCommandLine_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("seed 1") << Setup{300, 3000, QStringLiteral("1"), {}, 1000, 0, 0}
                                << QStringList{"--random", "300", "--sessions", "3000", "--seed", "1"};
        QTest::newRow("seed 987654321, limits, start 500")
            << Setup{250, 2000, QStringLiteral("987654321"), {}, 500, 60, 40}
            << QStringList{"--random", "250", "--sessions", "2000", "--seed", "987654321", "--start-balance", "500",
                           "--stop-loss", "60", "--target", "40"};
        QTest::newRow("file in evenings of 200, loss limit")
            << Setup{200, 1, QStringLiteral("1"), {Wiesbaden}, 1000, 80, 0}
            << QStringList{"--evening-length", "200", "--stop-loss", "80", Wiesbaden};
    }

    void sameFiguresAsTheCommandLine()
    {
        QFETCH(Setup, setup);
        QFETCH(QStringList, arguments);
        if (!setup.files.isEmpty() && !QFile::exists(Wiesbaden)) {
            QSKIP("the shared permanences are not there");
        }
        fill(setup);
        startAndWait();
        QVERIFY2(window_->result().has_value(), qPrintable(window_->message()));

        QProcess sim;
        sim.start(QStringLiteral(TAVOLIX_SIM), arguments << "--json" << "--quiet");
        QVERIFY(sim.waitForFinished(100'000));
        QCOMPARE(sim.exitCode(), 0);
        const QJsonObject expected = QJsonDocument::fromJson(sim.readAllStandardOutput()).object();
        QVERIFY(!expected.isEmpty());

        // "Speichern…": the figures as the command line writes them, with
        // the inputs, and the two charts beside them.
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        const QString saved = folder.filePath(QStringLiteral("lauf.json"));
        QVERIFY(window_->saveTo(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject written = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonObject inputs = written.take(QStringLiteral("inputs")).toObject();
        QCOMPARE(withoutTiming(written), withoutTiming(expected));
        QCOMPARE(inputs.value("start_balance").toInt(), setup.startBalance);
        QCOMPARE(inputs.value("loss_limit").toInt(), setup.loss);
        QCOMPARE(inputs.value("win_target").isNull(), setup.target == 0);
        if (setup.files.isEmpty()) {
            QCOMPARE(inputs.value("seed").toInteger(), setup.seed.toLongLong());
            QCOMPARE(inputs.value("evenings").toInt(), setup.evenings);
            QCOMPARE(inputs.value("coups_per_evening").toInt(), setup.coups);
        } else {
            QCOMPARE(inputs.value("files").toArray().first().toString(), Wiesbaden);
            QCOMPARE(inputs.value("evening_length").toInt(), setup.coups);
        }
        for (const char* chart : {"lauf-histogramm.png", "lauf-verlaeufe.png"}) {
            QVERIFY2(QFileInfo(folder.filePath(QString::fromLatin1(chart))).size() > 1000, chart);
        }

        // The five evenings drawn, played again, are the ones the figures
        // name: worst, 5 %, median, 95 %, best.
        const auto& paths = window_->result()->paths;
        const char* const ranks[] = {"min", "p5", "median", "p95", "max"};
        for (std::size_t k = 0; k < paths.size(); ++k) {
            const auto& points = paths[k].points;
            QCOMPARE(points.front(), (BalancePath::Point{0, setup.startBalance}));
            QCOMPARE(points.back(), (BalancePath::Point{paths[k].coups, setup.startBalance + paths[k].net}));
            QVERIFY(paths[k].coups <= static_cast<std::uint64_t>(setup.coups));
            if (expected.value("percentile_resolution").toInt() == 1) {
                QCOMPARE(paths[k].net, expected.value(QString::fromLatin1(ranks[k])).toInteger());
            }
        }
        std::uint64_t counted = 0;
        for (const std::uint64_t count : window_->result()->histogram.counts) {
            counted += count;
        }
        QCOMPARE(counted, static_cast<std::uint64_t>(expected.value("sessions").toInteger()));
        if (QByteArray(QTest::currentDataTag()).startsWith("seed 987654321")) {
            QCoreApplication::processEvents();  // the layout of the message of the saving
            QVERIFY(window_->grab().save(QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/simulation.png")));
        }
    }

    // At its first size the window fits beside the main window on a screen
    // 1280 pixels wide, and every text of its charts (the legends with the
    // results of the five evenings) is shown whole, also in the saved PNG.
    void fitsBesideTheMainWindowWithWholeLegends()
    {
        QVERIFY(window_->width() + form_->frameGeometry().width() + 8 + 16 <= 1280);  // 16: frames
        QVERIFY(window_->minimumSizeHint().width() <= window_->width());
        QVERIFY(window_->minimumSizeHint().height() <= window_->height());
        fill(Setup{300, 2000, QStringLiteral("987654321"), {}, 1000, 0, 0});
        startAndWait();
        QVERIFY(window_->result().has_value());
        QCoreApplication::processEvents();
        for (const char* chart : {"HistogramChart", "PathsChart"}) {
            // The legend takes the room its entries need, inside the chart.
            auto* plot = field<QCustomPlot>(chart);
            plot->replot();
            const QRect legend = plot->legend->outerRect();
            const QSize needed = plot->legend->minimumOuterSizeHint();
            const QByteArray where = QByteArray(chart) + ": legend " + QByteArray::number(legend.width()) + "x" +
                                     QByteArray::number(legend.height()) + ", needs " +
                                     QByteArray::number(needed.width()) + "x" + QByteArray::number(needed.height());
            QVERIFY2(plot->rect().contains(legend), where.constData());
            QVERIFY2(legend.width() >= needed.width() && legend.height() >= needed.height(), where.constData());
        }
    }

    // Reopened, the window shows the inputs of the result it shows, not the
    // main window's of now; without a result it takes the main window's,
    // the coup limit as the coups of an evening.
    void reopenedWithTheInputsOfItsResult()
    {
        EveningLimits limits;
        limits.coupLimit = 77;
        limits.lossLimit = 30;
        window_->setDefaults(800, limits);
        QCOMPARE(window_->inputs().coups, 77U);
        QCOMPARE(window_->inputs().startBalance, 800);
        QCOMPARE(window_->inputs().lossLimit, std::optional<std::int64_t>(30));
        field<QRadioButton>("SourceFiles")->setChecked(true);
        QCOMPARE(window_->inputs().coups, 77U);  // the evening length
        field<QRadioButton>("SourceRandom")->setChecked(true);

        fill(Setup{120, 40, QStringLiteral("5"), {}, 500, 0, 25});
        startAndWait();
        QVERIFY(window_->result().has_value());
        QTest::keyClick(window_, Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
        WindowProbe::child<QAction>(form_.get(), "Simulation1")->trigger();  // main window: 1000, no limits
        QVERIFY(window_->isVisible());
        const SimulationRun::Inputs shown = window_->inputs();
        const SimulationRun::Inputs& used = window_->resultInputs();
        QCOMPARE(shown.startBalance, 500);
        QCOMPARE(shown.startBalance, used.startBalance);
        QCOMPARE(shown.coups, used.coups);
        QCOMPARE(shown.evenings, used.evenings);
        QCOMPARE(shown.seed, used.seed);
        QCOMPARE(shown.lossLimit, used.lossLimit);
        QCOMPARE(shown.winTarget, used.winTarget);
    }

    // A new run shows no value of the last one in the legends.
    void legendsClearedForANewRun()
    {
        fill(randomEvenings(100, 100));
        startAndWait();
        const auto names = [this] {
            QStringList names;
            auto* paths = field<QCustomPlot>("PathsChart");
            for (int i = 0; i < paths->graphCount(); ++i) {
                names << paths->graph(i)->name();
            }
            return names.join(QLatin1Char('|'));
        };
        QVERIFY2(names().contains(QStringLiteral("Stück")), qPrintable(names()));
        fill(randomEvenings(300, 5000000));
        QTest::keyClick(field<QSpinBox>("Evenings"), Qt::Key_Enter);
        QVERIFY(window_->running());
        QVERIFY2(!names().contains(QStringLiteral("Stück")), qPrintable(names()));
        window_->cancel();
    }

    void refusesInputs_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("fromFiles");
        // Written to bad.txt after it was chosen, when not empty: the run
        // reads it again.
        QTest::addColumn<QByteArray>("badFile");
        QTest::addColumn<QStringList>("message");
        QTest::newRow("no evenings") << randomEvenings(300, 0) << false << QByteArray() << QStringList{"Keine Abende"};
        // Not more than memory holds: the bound in the message.
        QTest::newRow("one evening over the bound")
            << randomEvenings(300, 10'000'001) << false << QByteArray() << QStringList{"Zu viele Abende", "10.000.000"};
        QTest::newRow("as many evenings as the field takes")
            << randomEvenings(300, INT_MAX) << false << QByteArray() << QStringList{"Zu viele Abende", "10.000.000"};
        QTest::newRow("seed not a number")
            << randomEvenings(300, 10, "-4") << false << QByteArray() << QStringList{"Startwert"};
        QTest::newRow("no files") << Setup{} << true << QByteArray() << QStringList{"Keine Permanenz-Dateien"};
        QTest::newRow("bad token since chosen")
            << Setup{} << true << QByteArray("12, 7\n# a comment\n0 x7 3\n")
            << QStringList{"bad.txt", "Zeile 3, Spalte 3", "„x7“", "keine Roulettezahl"};
    }

    void refusesInputs()
    {
        QFETCH(Setup, setup);
        QFETCH(bool, fromFiles);
        QFETCH(QByteArray, badFile);
        QFETCH(QStringList, message);
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        if (!badFile.isEmpty()) {
            const QString path = writeFile(folder, QStringLiteral("bad.txt"), "12, 7\n0 17 3\n");
            QVERIFY(!path.isEmpty());
            setup.files = {path};
        }
        fill(setup);
        if (!badFile.isEmpty()) {
            QCOMPARE(window_->inputs().files.size(), 1U);
            QVERIFY(!writeFile(folder, QStringLiteral("bad.txt"), badFile).isEmpty());
        }
        field<QRadioButton>(fromFiles ? "SourceFiles" : "SourceRandom")->setChecked(true);
        startAndWait();
        QVERIFY(!window_->running());
        QVERIFY(!window_->result().has_value());
        QVERIFY(!field<QPushButton>("Save")->isEnabled());
        for (const QString& part : message) {
            QVERIFY2(window_->message().contains(part), qPrintable(window_->message()));
        }
    }

    // Counts, coups and balances are whole numbers: each label a different
    // whole number, and a balance above 2^31 written as it is.
    void axesOfWholeNumbers_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::newRow("one evening") << randomEvenings(100, 1);
        QTest::newRow("three evenings") << randomEvenings(40, 3);
        QTest::newRow("start balance 2147483647") << Setup{100, 20, QStringLiteral("1"), {}, INT_MAX, 0, 0};
    }

    void axesOfWholeNumbers()
    {
        QFETCH(Setup, setup);
        fill(setup);
        startAndWait();
        QVERIFY2(window_->result().has_value(), qPrintable(window_->message()));
        for (const char* chart : {"HistogramChart", "PathsChart"}) {
            for (const char axis : {'x', 'y'}) {
                const QList<qint64> labels = WindowProbe::axisLabels(field<QCustomPlot>(chart), axis);
                const QByteArray where = QByteArray(chart) + ' ' + axis + ": " + WindowProbe::listed(labels);
                QVERIFY2(labels.size() >= 2, where.constData());
                QVERIFY2(std::adjacent_find(labels.begin(), labels.end(), std::greater_equal<>()) == labels.end(),
                         where.constData());
            }
        }
        const QList<qint64> balances = WindowProbe::axisLabels(field<QCustomPlot>("PathsChart"), 'y');
        const auto [lowest, highest] = std::minmax_element(window_->result()->paths.begin(),
                                                           window_->result()->paths.end(),
                                                           [](const auto& a, const auto& b) { return a.net < b.net; });
        QVERIFY(balances.front() <= setup.startBalance + lowest->net);
        QVERIFY(balances.back() >= setup.startBalance + highest->net);
        QVERIFY(balances.back() - balances.front() < 10'000);
    }

    // The largest input the window takes runs, and stops on "Abbrechen",
    // while the table plays on.
    void largestInputRunsAndStops()
    {
        fill(randomEvenings(100'000'000, 10'000'000));
        QSignalSpy ended(window_, &SimulationWindow::runEnded);
        QTest::keyClick(field<QSpinBox>("Evenings"), Qt::Key_Enter);
        QVERIFY2(window_->running(), qPrintable(window_->message()));
        QTest::qWait(200);
        WindowProbe::child<QLineEdit>(form_.get(), "Edit1")->setFocus();
        WindowProbe::typeAndEnter(QStringLiteral("17"));
        QVERIFY(WindowProbe::column(form_.get()).contains(QStringLiteral("17")));  // played at the table
        QTest::mouseClick(field<QPushButton>("Cancel"), Qt::LeftButton);
        QVERIFY(!window_->running());
        QCOMPARE(ended.count(), 1);
        QVERIFY(window_->message().contains(QStringLiteral("Abgebrochen")));
    }

    void cancelKeepsNothing_data()
    {
        QTest::addColumn<bool>("fromFiles");
        QTest::newRow("random") << false;
        QTest::newRow("file") << true;
    }

    void cancelKeepsNothing()
    {
        QFETCH(bool, fromFiles);
        // A first run whose result stands until the next one starts.
        fill(randomEvenings(100, 100));
        startAndWait();
        QVERIFY(window_->result().has_value());

        // A run long enough to be stopped half-way.
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        Setup setup = randomEvenings(300, 5000000);
        if (fromFiles) {
            QFile file(folder.filePath(QStringLiteral("long.txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray line = QByteArrayLiteral("17 4 36 0 22 9 31 12 5 28\n");
            for (int i = 0; i < 100000; ++i) {
                file.write(line);
            }
            file.close();
            setup.files = {file.fileName()};
        }
        fill(setup);
        QSignalSpy ended(window_, &SimulationWindow::runEnded);
        QTest::keyClick(field<QSpinBox>("Evenings"), Qt::Key_Enter);
        QVERIFY(window_->running());
        QVERIFY(!window_->result().has_value());
        if (!fromFiles) {
            QTRY_VERIFY(field<QProgressBar>("Progress")->value() > 0);
        }
        QVERIFY(window_->running());

        // Esc cancels the run and leaves the window open.
        QTest::keyClick(window_, Qt::Key_Escape);
        QVERIFY(!window_->running());
        QCOMPARE(ended.count(), 1);
        QVERIFY(window_->isVisible());
        QVERIFY(!window_->result().has_value());
        QVERIFY(!field<QPushButton>("Save")->isEnabled());
        QVERIFY(field<QPushButton>("Start")->isEnabled());
        QVERIFY(window_->message().contains(QStringLiteral("Abgebrochen")));
        // The answer of the cancelled run, were it still on its way, changes nothing.
        QTest::qWait(50);
        QVERIFY(!window_->result().has_value());
        QCOMPARE(ended.count(), 1);

        // Esc without a run closes the window.
        QTest::keyClick(window_, Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(SimulationWindowTest)
#include "SimulationWindowTest.moc"
