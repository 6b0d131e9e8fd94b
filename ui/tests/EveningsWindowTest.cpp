// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the past evenings with several tables: each evening's table,
// a continued evening marked with its last end, and "Fortsetzen" (or a
// double click) asking for an evening that no running program has open;
// the list following an evening played on while it is shown; "Exportieren…"
// in each of its forms, each read back as a permanence.

#include <cerrno>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "EveningFiles.h"
#include "EveningQuestions.h"
#include "EveningsWindow.h"
#include "ModalDriver.h"
#include "PermanenceSheet.h"
#include "WindowProbe.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "sim/Backtest.h"
#include "sim/CsvWriter.h"

using namespace tavolix;

namespace {

enum Column { Table, Date, Start, End, Coups, Bets, Hits, Staked, Won, Net, Balance };

// Every cell of the list (of `only`, when given) as wide as its column:
// nothing cut to "…".
void expectColumnsFit(QTableView* list, int only = -1)
{
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (only >= 0 && row != only) {
            continue;
        }
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            QVERIFY2(list->columnWidth(column) >= list->sizeHintForIndex(cell).width(),
                     qPrintable(QStringLiteral("row %1: \"%2\" in %3 px").arg(row).arg(cell.data().toString())
                                    .arg(list->columnWidth(column))));
        }
    }
}

// Clicks the header of a column of the list, as the player sorts it.
void clickHeader(QTableView* list, int column)
{
    QHeaderView* header = list->horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows tavolix-sim writes for a permanence file played from 1000
// pieces; empty when the file is refused.
QByteArray playedRows(const QString& path)
{
    std::string rows;
    CsvWriter writer(rows);
    writer.header();
    Backtest backtest(1000);
    if (!backtest.playFile(path.toStdString(), &writer, stderr)) {
        return {};
    }
    writer.flush();
    return QByteArray::fromStdString(rows);
}

class EveningsWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>(WindowProbe::scratchTemplate());
        QVERIFY(home_->isValid());
        std::string error;
        journal_ = WindowProbe::journalIn(*home_, folder_, error);
        QVERIFY2(journal_, error.c_str());
    }

    void cleanup()
    {
        journal_.reset();
        home_.reset();
    }

    // Newest first: an unfinished evening, one running here, one continued
    // the next day, one ended at table 2.
    void showsTablesContinuationsAndWhatCanBeContinued()
    {
        const qint64 day = 24 * 3600 * 1000;
        const qint64 start = QDateTime(QDate(2026, 12, 1), QTime(19, 0)).toMSecsSinceEpoch();
        const std::int64_t atTwo = journal_->begin(1000, {}, start, 2);
        journal_->append(atTwo, JournalAction::numberPlayed(5, start + 1));
        journal_->end(atTwo, start + 3600 * 1000);
        const std::int64_t continued = journal_->begin(1000, {}, start + day, 3);
        journal_->end(continued, start + day + 60 * 1000);
        QCOMPARE(journal_->continueEvening(continued, start + 2 * day).result,
                 EveningJournal::ContinueResult::Continued);
        journal_->end(continued, start + 2 * day + 90 * 60 * 1000);
        journal_->begin(1000, {}, start + 3 * day);  // running here
        std::int64_t unfinished = 0;
        {
            EveningJournal::Opened dead = EveningJournal::open(folder_);
            QVERIFY(dead.journal);
            unfinished = dead.journal->begin(1000, {}, start + 4 * day, 4);
        }

        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        auto* list = WindowProbe::child<QTableView>(&window, "EveningList");
        const QAbstractItemModel* model = list->model();
        auto* button = WindowProbe::child<QPushButton>(&window, "ContinueEvening");
        QCOMPARE(model->headerData(Table, Qt::Horizontal).toString(), QStringLiteral("Tisch"));
        QCOMPARE(model->rowCount(), 4);
        const auto text = [&](int row, int column) { return model->index(row, column).data().toString(); };
        QCOMPARE(text(0, Table), QStringLiteral("4"));
        QCOMPARE(text(0, End), QStringLiteral("nicht beendet"));
        QCOMPARE(text(1, Table), QStringLiteral("1"));
        QCOMPARE(text(1, End), QStringLiteral("läuft"));
        QCOMPARE(text(2, Table), QStringLiteral("3"));
        QCOMPARE(text(2, Date), QStringLiteral("02.12.2026"));
        QCOMPARE(text(2, End), QStringLiteral("03.12.2026 20:30, fortgesetzt"));
        QCOMPARE(model->index(2, End).data(Qt::ToolTipRole).toString(), QStringLiteral("einmal fortgesetzt, zuletzt am 03.12.2026 um 19:00"));
        QCOMPARE(text(3, Table), QStringLiteral("2"));
        QCOMPARE(text(3, End), QStringLiteral("20:00"));

        // The lead's side: a table takes the evening up.
        QSignalSpy requested(&window, &EveningsWindow::continueRequested);
        std::unique_ptr<EveningRecorder> table;
        connect(&window, &EveningsWindow::continueRequested, this, [&](qint64 evening) {
            table = std::make_unique<EveningRecorder>(folder_);
            const auto result = table->continueEvening(evening).result;
            QVERIFY2(result == EveningJournal::ContinueResult::Continued, qPrintable(QString::number(evening)));
        });

        list->selectRow(1);
        QVERIFY(!button->isEnabled());  // running here
        list->selectRow(0);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.front().front().toLongLong(), unfinished);
        QCOMPARE(text(0, End), QStringLiteral("läuft"));  // read again
        QVERIFY(!button->isEnabled());

        // A double click does the same.
        table.reset();
        const QRect cell = list->visualRect(model->index(3, Date));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.back().front().toLongLong(), atTwo);

        // Taken up elsewhere after the list was read: refused in German,
        // nothing asked for.
        table.reset();
        list->selectRow(2);
        QVERIFY(button->isEnabled());
        EveningJournal::Opened elsewhere = EveningJournal::open(folder_);
        QVERIFY(elsewhere.journal);
        QCOMPARE(elsewhere.journal->continueEvening(continued).result, EveningJournal::ContinueResult::Continued);
        QString said;
        ModalDriver::onNext("QMessageBox", [&](QWidget* box) {
            said = static_cast<QMessageBox*>(box)->text();
            box->close();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(said, QStringLiteral("Dieser Abend läuft gerade (in diesem oder einem anderen Tavolix) und kann "
                                      "nicht noch einmal fortgesetzt werden."));
        QCOMPARE(requested.size(), 2);
        QCOMPARE(text(2, End), QStringLiteral("läuft"));
        QVERIFY(!button->isEnabled());
    }

    // Newest first by the day each was played (an imported evening by the
    // day its file names, not the later day of its import); each header
    // sorts its column, counts as numbers. An evening imported while the
    // list is shown gets columns as wide as its cells.
    void sortsByEachColumnAndFitsItsCells()
    {
        const auto at = [](int day, int hour) {
            return QDateTime(QDate(2026, 12, day), QTime(hour, 0)).toMSecsSinceEpoch();
        };
        const auto played = [&](qint64 start, int table, int coups) {
            const std::int64_t id = journal_->begin(1000, {}, start, table);
            for (int n = 0; n < coups; ++n) {
                journal_->append(id, JournalAction::numberPlayed((n * 7) % 37, start + n));
            }
            journal_->end(id, start + 3600 * 1000);
            return id;
        };
        played(at(1, 19), 2, 9);
        played(at(3, 19), 1, 10);
        played(at(2, 19), 1, 100);
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        auto* list = WindowProbe::child<QTableView>(&window, "EveningList");
        const QAbstractItemModel* model = list->model();
        const auto column = [&](int c) {
            QStringList texts;
            for (int row = 0; row < model->rowCount(); ++row) {
                texts << model->index(row, c).data().toString();
            }
            return texts;
        };
        QCOMPARE(column(Date), QStringList({"03.12.2026", "02.12.2026", "01.12.2026"}));

        ImportedEvening file;
        file.startBalance = 1000;
        file.casino = "Spielbank Düsseldorf";
        file.casinoTable = "Tisch 2";
        file.playedOn = "19.4.2024";
        file.sourceFile = "Düsseldorf April.txt";
        for (int n = 0; n < 12'345; ++n) {
            file.actions.push_back(JournalAction::numberPlayed((n * 11) % 37, 5));
        }
        const std::vector<ImportedEvening> files{file};
        const std::int64_t imported = journal_->importEvenings(files, at(20, 12)).front();
        window.reload();
        QCOMPARE(column(Date), QStringList({"03.12.2026", "02.12.2026", "01.12.2026", "19.04.2024"}));
        QCOMPARE(column(Table), QStringList({"1", "1", "2", "Tisch 2"}));
        QCOMPARE(column(End).back(), QStringLiteral("importiert"));
        expectColumnsFit(list);

        clickHeader(list, Coups);
        QCOMPARE(column(Coups), QStringList({"9", "10", "100", "12.345"}));
        clickHeader(list, Coups);
        QCOMPARE(column(Coups), QStringList({"12.345", "100", "10", "9"}));
        clickHeader(list, Date);
        clickHeader(list, Date);
        QCOMPARE(column(Date), QStringList({"03.12.2026", "02.12.2026", "01.12.2026", "19.04.2024"}));
        clickHeader(list, Date);
        QCOMPARE(column(Date).front(), QStringLiteral("19.04.2024"));
        clickHeader(list, Table);
        QCOMPARE(column(Table), QStringList({"1", "1", "2", "Tisch 2"}));

        // Continued, the imported evening runs: "läuft" in the list and on
        // its sheet, as a played evening that runs.
        QCOMPARE(journal_->continueEvening(imported).result, EveningJournal::ContinueResult::Continued);
        const std::int64_t running = journal_->begin(1000, {}, at(4, 19));
        window.reload();
        const auto row = [&](std::int64_t id) {
            for (int r = 0; r < model->rowCount(); ++r) {
                list->selectRow(r);
                if (window.chosenEvening() == id) {
                    return r;
                }
            }
            return -1;
        };
        QCOMPARE(model->index(row(imported), End).data().toString(), QStringLiteral("läuft"));
        QCOMPARE(model->index(row(running), End).data().toString(), QStringLiteral("läuft"));
        for (const std::int64_t id : {imported, running}) {
            const std::optional<EveningSheet> sheet = EveningFiles::sheet(&window, *journal_, id);
            QVERIFY(sheet);
            const QString when = PermanenceSheet(*sheet).headerLines().at(1);
            QVERIFY2(when.endsWith(QStringLiteral(", läuft")), qPrintable(when));
        }
        // The cells of an evening played on widen their columns.
        for (int n = 0; n < 20; ++n) {
            journal_->append(running, JournalAction::numberPlayed(n));
        }
        list->setColumnWidth(Coups, 4);
        list->setColumnWidth(Staked, 4);
        window.follow(running);
        expectColumnsFit(list, row(running));

        // The question before it is deleted names the day the list shows.
        EveningInfo info = *journal_->info(imported);
        QCOMPARE(EveningQuestions::deleteText(info, 12'345),
                 QStringLiteral("Den importierten Abend vom 19.04.2024 (12.345 Coups) löschen? Das kann nicht "
                                "zurückgenommen werden."));
        info.playedOn = "irgendwann";
        QCOMPARE(EveningQuestions::deleteText(info, 1),
                 QStringLiteral("Den am 20.12.2026 um 12:00 importierten Abend (1 Coup) löschen? Das kann nicht "
                                "zurückgenommen werden."));
    }

    // While shown, the list follows an evening played on: its row, or a
    // new row on top for an evening begun since it was read; the evening
    // chosen stays chosen. Hidden, it reads everything when shown again.
    void followsThePlayedEveningWhileShown()
    {
        const std::int64_t ended = journal_->begin(1000, {}, 1000);
        journal_->append(ended, JournalAction::numberPlayed(5));
        journal_->end(ended, 2000);
        const std::int64_t running = journal_->begin(1000);
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        auto* list = WindowProbe::child<QTableView>(&window, "EveningList");
        const QAbstractItemModel* model = list->model();
        const auto coups = [&](int row) { return model->index(row, Coups).data().toString(); };
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(coups(0), QStringLiteral("0"));
        QCOMPARE(model->index(0, Coups).data(Qt::TextAlignmentRole).toInt(),
                 static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
        list->selectRow(1);

        for (int n = 1; n <= 12; ++n) {
            journal_->append(running, JournalAction::numberPlayed(n));
        }
        window.follow(running);
        QCOMPARE(coups(0), QStringLiteral("12"));
        QCOMPARE(window.chosenEvening(), std::optional<std::int64_t>(ended));

        const std::int64_t later = journal_->begin(1000);
        journal_->append(later, JournalAction::numberPlayed(1));
        window.follow(later);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(coups(0), QStringLiteral("1"));
        QCOMPARE(coups(1), QStringLiteral("12"));
        QCOMPARE(window.chosenEvening(), std::optional<std::int64_t>(ended));

        window.hide();
        journal_->append(running, JournalAction::numberPlayed(13));
        window.follow(running);
        QCOMPARE(coups(1), QStringLiteral("12"));
        window.show();
        QCOMPARE(coups(1), QStringLiteral("13"));
        QCOMPARE(window.chosenEvening(), std::optional<std::int64_t>(ended));
    }

    // "Exportieren…" writes the evening as a permanence text, as CSV, or as
    // CSV for Excel (byte-order mark, ";", CRLF); the CSV rows have an "R"
    // row where the "Reset" stands. Read back as a permanence, each form
    // plays the evening coup for coup. The dialog's file type chooses the
    // form, and a name typed without an ending gets that of the type.
    void exportsEachFormForReadingBack()
    {
        const std::int64_t evening = journal_->begin(1000, {}, 1000);
        int step = 0;
        for (const char* action : {"1", "2", "17", "U", "3", "4", "5", "7", "3", "8", "R", "1", "2", "3", "4", "5",
                                   "1", "6", "7", "8"}) {
            const std::string a = action;
            const std::int64_t at = 1000 + ++step;
            journal_->append(evening, a == "U"   ? JournalAction::undo(at)
                                      : a == "R" ? JournalAction::reset(at)
                                                 : JournalAction::numberPlayed(std::stoi(a), at));
        }
        journal_->end(evening, 5000);
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        auto* list = WindowProbe::child<QTableView>(&window, "EveningList");
        list->selectRow(0);

        const QString text = home_->filePath(QStringLiteral("abend.txt"));
        const QString plain = home_->filePath(QStringLiteral("abend.csv"));
        const QString excel = home_->filePath(QStringLiteral("abend-excel.csv"));
        QVERIFY(window.exportChosen(text, EveningsWindow::ExportForm::Permanence));
        QVERIFY(window.exportChosen(plain, EveningsWindow::ExportForm::Csv));
        QVERIFY(window.exportChosen(excel, EveningsWindow::ExportForm::ExcelCsv));

        const QByteArray rows = contents(plain);
        const QList<QByteArray> lines = rows.split('\n');
        QCOMPARE(lines.size(), 1 + 17 + 1 + 1);  // header, coups, "Reset", the end of the last line
        QCOMPARE(lines.front(), QByteArray("coup,number,stake,win,net_staked,balance,next_bet"));
        QCOMPARE(lines.at(8), QByteArray("8,8,0,0,-25,1025,"));
        QCOMPARE(lines.at(9), QByteArray("8,R,0,0,-25,1025,"));
        QCOMPARE(lines.at(18), QByteArray("17,8,7,0,-38,1038,1 5 6 7 8"));
        QVERIFY(!rows.contains('\r'));

        QByteArray forExcel = contents(excel);
        const QByteArray germanHeader = "\xEF\xBB\xBF" "Coup;Zahl;Einsatz;Gewinn;Netto eingesetzt;Saldo;N\xC3\xA4" "chster Satz\r\n";
        QVERIFY2(forExcel.startsWith(germanHeader), forExcel.left(80).constData());
        QCOMPARE(forExcel.count("\r\n"), forExcel.count('\n'));
        QVERIFY(!forExcel.contains(','));  // whole numbers only: no decimal comma either
        // Under the German column names the plain rows.
        QCOMPARE(forExcel.mid(germanHeader.size()).replace("\r\n", "\n").replace(';', ','),
                 rows.mid(rows.indexOf('\n') + 1));

        for (const QString& path : {text, plain, excel}) {
            QCOMPARE(playedRows(path), rows);
        }

        // Through the dialog: "CSV für Excel", a name without an ending.
        QCOMPARE(EveningsWindow::exportFilters(),
                 QStringList({QStringLiteral("Permanenz (*.txt)"), QStringLiteral("CSV (*.csv)"),
                              QStringLiteral("CSV für Excel (*.csv)")}));
        const QString typed = home_->filePath(QStringLiteral("für Excel"));
        ModalDriver::onNext("QFileDialog", [typed](QWidget* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(types != nullptr && name != nullptr);
            QCOMPARE(types->count(), 3);
            types->setFocus();
            QTest::keyClick(types, Qt::Key_Down);
            QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentText(), QStringLiteral("CSV für Excel (*.csv)"));
            name->setText(typed);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept(), which checks the name
        });
        QTest::mouseClick(WindowProbe::child<QPushButton>(&window, "ExportEvening"), Qt::LeftButton);
        QCOMPARE(WindowProbe::child<QPushButton>(&window, "ExportEvening")->text(), QStringLiteral("Exportieren…"));
        QCOMPARE(contents(typed + QStringLiteral(".csv")), contents(excel));
    }

    // A data folder that cannot be written: the list shows and exports its
    // evenings, says that nothing new is recorded, and offers no change.
    void aFolderThatCannotBeWrittenIsShownAndExported()
    {
        const std::int64_t evening = journal_->begin(1000, {}, 1000);
        journal_->append(evening, JournalAction::numberPlayed(7));
        journal_->end(evening, 2000);
        journal_.reset();
        EveningJournal::Opened reading = EveningJournal::open(folder_, EveningJournal::Mode::ReadOnly);
        QVERIFY(reading.journal);
        reading.journal->standInFor({JournalFailure::Operation::ReadOnlyFolder, folder_, EROFS});
        EveningsWindow window([&reading] { return reading.journal.get(); });
        window.show();
        auto* list = WindowProbe::child<QTableView>(&window, "EveningList");
        QCOMPARE(list->model()->rowCount(), 1);
        list->selectRow(0);
        const QString status = WindowProbe::child<QLabel>(&window, "EveningFolder")->text();
        QVERIFY2(status.endsWith(QStringLiteral("Die Abende darin lassen sich ansehen und exportieren, aber nichts "
                                                "Neues wird aufgezeichnet.")),
                 qPrintable(status));
        for (const char* button : {"DeleteEvening", "ImportPermanence", "ContinueEvening"}) {
            QVERIFY2(!WindowProbe::child<QPushButton>(&window, button)->isEnabled(), button);
        }
        QVERIFY(WindowProbe::child<QPushButton>(&window, "ExportEvening")->isEnabled());
        const QString text = home_->filePath(QStringLiteral("abend.txt"));
        QVERIFY(window.exportChosen(text, EveningsWindow::ExportForm::Permanence));
        QVERIFY(contents(text).contains("7"));
    }

    // Esc closes the list, from the list itself and from a button, as it
    // closes a dialog.
    void escapeClosesTheList()
    {
        journal_->end(journal_->begin(1000), JournalAction::nowMs());
        EveningsWindow window([this] { return journal_.get(); });
        for (const char* focused : {"EveningList", "CloseEvenings"}) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* widget = WindowProbe::child<QWidget>(&window, focused);
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_Escape);
            QVERIFY2(!window.isVisible(), focused);
        }
    }

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::filesystem::path folder_;
    std::unique_ptr<EveningJournal> journal_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    EveningsWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EveningsWindowTest.moc"
