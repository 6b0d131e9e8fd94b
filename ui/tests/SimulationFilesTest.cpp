// SPDX-License-Identifier: GPL-3.0-or-later
// Permanence files chosen in the simulation window: the question which end
// of each is the newest and the order it is then played in, files refused
// with the reader's German reason, and the reader's warnings shown once.

#include <utility>

#include <QFileDialog>
#include <QLabel>

#include "SimulationWindowFixture.h"

using namespace tavolix;
using namespace tavolix::simulation_test;

class SimulationFilesTest : public SimulationWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // Which end of a file chosen is its newest: the question shows the
    // numbers at either end; the answer is the order the file is played in,
    // as tavolix-sim plays it with --newest-first or without; "Abbrechen"
    // (Esc) keeps the files chosen before. The file's evenings of 60 coups
    // end otherwise when it is turned round.
    void askedWhichEndIsNewest_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::newRow("Enter: oldest first") << OldestByEnter;
        QTest::newRow("newest first") << NewestFirst;
        QTest::newRow("Esc: cancelled") << CancelByEsc;
    }

    void askedWhichEndIsNewest()
    {
        QFETCH(Reply, reply);
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        const QList<int> numbers = randomNumbers(330, 41);
        const QString path = writeFile(folder, QStringLiteral("tisch 3.txt"), listed(numbers));
        const QString before = writeFile(folder, QStringLiteral("vorher.txt"), "5 8 13\n");
        QVERIFY(!path.isEmpty() && !before.isEmpty());
        fill(Setup{60, 1, QStringLiteral("1"), {before}, 1000, 0, 0});
        field<QRadioButton>("SourceRandom")->setChecked(true);

        QStringList asked;
        choose({path}, {reply}, &asked);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked[0].contains(QStringLiteral("„tisch 3.txt“ enthält 330 Zahlen")), qPrintable(asked[0]));
        const auto ends = [](const QList<int>& part) {
            QStringList each;
            for (const int n : part) {
                each << QString::number(n);
            }
            return each.join(QStringLiteral(", "));
        };
        QVERIFY2(asked[0].contains(QStringLiteral("Oben (die ersten 5): ") + ends(numbers.first(5))),
                 qPrintable(asked[0]));
        QVERIFY2(asked[0].contains(QStringLiteral("Unten (die letzten 5): ") + ends(numbers.last(5))),
                 qPrintable(asked[0]));

        const QString list = WindowProbe::text(window_, QStringLiteral("FileList"));
        if (reply.key == Qt::Key_Escape) {
            QCOMPARE(window_->inputs().files, std::vector<std::string>{before.toStdString()});
            QCOMPARE(list, QStringLiteral("vorher.txt (älteste zuerst)"));
            QVERIFY(field<QRadioButton>("SourceRandom")->isChecked());
            return;
        }
        const bool newest = reply.button != nullptr;
        QCOMPARE(window_->inputs().files, std::vector<std::string>{path.toStdString()});
        QCOMPARE(window_->inputs().newestFirst, std::vector<bool>{newest});
        QCOMPARE(list, newest ? QStringLiteral("tisch 3.txt (neueste zuerst)")
                              : QStringLiteral("tisch 3.txt (älteste zuerst)"));
        QVERIFY(field<QRadioButton>("SourceFiles")->isChecked());
        QVERIFY(!field<QLabel>("FileWarnings")->isVisibleTo(window_));

        startAndWait();
        QVERIFY2(window_->result().has_value(), qPrintable(window_->message()));
        const QStringList arguments{"--evening-length", "60", path};
        const QJsonObject asListed = commandLineFigures(arguments);
        const QJsonObject turned = commandLineFigures(QStringList{"--newest-first"} + arguments);
        QVERIFY(!asListed.isEmpty() && !turned.isEmpty());
        QVERIFY(asListed != turned);  // the order matters in this file
        QCOMPARE(windowFigures(), newest ? turned : asListed);
    }

    // "Dateien wählen…" lists JSON permanences beside text and CSV, and a
    // JSON file chosen there is taken.
    void jsonChosenInTheFileDialog()
    {
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        const QString path = writeFile(folder, QStringLiteral("runde.json"), "[28, 0, 32, 15]");
        QVERIFY(!path.isEmpty());
        field<QRadioButton>("SourceFiles")->setChecked(true);
        QStringList asked;
        answer({OldestByEnter}, &asked);
        QString listed;
        ModalDriver::onNext("QFileDialog", [path, &listed](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            listed = dialog->selectedNameFilter();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            name->setText(path);
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::mouseClick(field<QPushButton>("ChooseFiles"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->choosingFiles() && !asked.isEmpty(), 60'000);
        QCOMPARE(listed, QStringLiteral("Permanenzen (*.txt *.csv *.json)"));
        QVERIFY2(asked[0].contains(QStringLiteral("„runde.json“ enthält 4 Zahlen")), qPrintable(asked[0]));
        QCOMPARE(window_->inputs().files, std::vector<std::string>{path.toStdString()});
    }

    // A file that cannot be played is refused when chosen, with the reader's
    // German reason, its line and column; the others chosen with it are
    // taken.
    void refusedFileIsNotTaken()
    {
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        const QString bad = writeFile(folder, QStringLiteral("kaputt.txt"), "12 7\n0 41 3\n");
        const QString good = writeFile(folder, QStringLiteral("gut.txt"), "1 2 3\n");
        QVERIFY(!bad.isEmpty() && !good.isEmpty());
        QStringList said;
        choose({bad, good}, {ErrorClosed, NewestFirst}, &said);
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[0].contains(QStringLiteral("kaputt.txt“, Zeile 2, Spalte 3: „41“ ist keine Roulettezahl")),
                 qPrintable(said[0]));
        QVERIFY2(said[1].contains(QStringLiteral("Von oben nach unten: 1, 2, 3")), qPrintable(said[1]));
        QCOMPARE(window_->inputs().files, std::vector<std::string>{good.toStdString()});
        QCOMPARE(WindowProbe::text(window_, QStringLiteral("FileList")), QStringLiteral("gut.txt (neueste zuerst)"));
    }

    // What the reader warns of is shown under the files, in the order
    // chosen, and the file is played all the same; the run, reading it
    // again, says it no second time. Here 12 numbers of 600 repeat right
    // after themselves: at number 313 from the top, 289 from the bottom.
    void warnsOfAnOverlap_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("where");
        QTest::newRow("oldest first") << OldestByEnter << QStringLiteral("(ab Zahl 313)");
        QTest::newRow("newest first") << NewestFirst << QStringLiteral("(ab Zahl 289)");
    }

    void warnsOfAnOverlap()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, where);
        const QList<int> drawn = randomNumbers(588, 5);
        QList<int> numbers = drawn.first(312) + drawn.mid(300, 12) + drawn.mid(312);
        // The copies are 12 long, not more.
        for (const auto& [outside, inside] : {std::pair{299, 311}, std::pair{324, 312}}) {
            if (numbers[outside] == numbers[inside]) {
                numbers[outside] = (numbers[outside] + 1) % 37;
            }
        }
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        const QString path = writeFile(folder, QStringLiteral("seiten.txt"), listed(numbers));
        QVERIFY(!path.isEmpty());
        choose({path}, {reply});
        auto* warnings = field<QLabel>("FileWarnings");
        QVERIFY(warnings->isVisibleTo(window_));
        const QString expected = QStringLiteral("Hinweis: Datei „seiten.txt“: 12 Zahlen wiederholen die 12 davor ") +
                                 where + QStringLiteral(". Überlappen sich dort zwei Seiten?");
        QCOMPARE(warnings->text(), expected);

        field<QSpinBox>("EveningLength")->setValue(100);
        startAndWait();
        QVERIFY2(window_->result().has_value(), qPrintable(window_->message()));
        QCOMPARE(window_->result()->report.sessions, 6U);
        QCOMPARE(warnings->text(), expected);
        QVERIFY(!window_->message().contains(QStringLiteral("wiederholen")));

        // Other files chosen: their warnings (none) replace these.
        const QString plain = writeFile(folder, QStringLiteral("glatt.txt"), "4 9 16\n");
        choose({plain}, {OldestByEnter});
        QVERIFY(!warnings->isVisibleTo(window_));
    }
};

QTEST_MAIN(SimulationFilesTest)
#include "SimulationFilesTest.moc"
