// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the past evenings with several tables: each evening's table,
// a continued evening marked with its last end, and "Fortsetzen" (or a
// double click) asking for an evening that no running program has open;
// the list following an evening played on while it is shown; "Exportieren…"
// in each of its forms, each read back as a permanence.

#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "EveningsWindow.h"
#include "ModalDriver.h"
#include "WindowProbe.h"
#include "journal/EveningJournal.h"
#include "journal/EveningRecorder.h"
#include "sim/Backtest.h"
#include "sim/CsvWriter.h"

using namespace tavolix;

namespace {

enum Column { Table, Date, Start, End, Coups };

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
