// SPDX-License-Identifier: GPL-3.0-or-later
// The permanence sheet (PDF from the list of the evenings and from
// `tavolix --sheet`, its text read back with pdftotext) and permanence files
// imported as evenings from the list.

#include <memory>
#include <random>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "EveningsWindow.h"
#include "FigureText.h"
#include "GermanText.h"
#include "ImportDialog.h"
#include "ModalDriver.h"
#include "WindowProbe.h"
#include "journal/EveningJournal.h"
#include "journal/EveningReplay.h"
#include "stats/EveningAccount.h"

using namespace tavolix;

namespace {

#ifndef Q_OS_WIN
// pdftotext is a Linux program: under Wine the PDF's pages are counted alone.
struct SheetText {
    QList<int> numbers;     // of the coup lines, in order
    QList<int> balances;    // after each coup
    QStringList pages;      // "Seite i von n"
    QString text;
};

// The sheet's text as pdftotext reads it in drawing order; empty after a
// failure.
SheetText readSheet(const QString& pdf)
{
    // Each early return below hands back what has been gathered so far, so a caller's comparison
    // with a full list fails as well.
    SheetText sheet;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        // qFail records the failure without leaving the function, so each call here needs its own
        // return.
        QTest::qFail("pdftotext is missing (poppler-utils; tools/deps.sh test installs it)", __FILE__, __LINE__);
        return sheet;
    }
    QProcess process;
    // "-raw" keeps the order of the PDF's content stream, which puts the cells of one coup on one
    // line; the last "-" sends the text to standard output.
    process.start(tool, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // waitForFinished also returns false when the program could not be started, so this one test
    // covers a failed start, a run longer than 30 seconds and an error exit.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        QTest::qFail("pdftotext failed", __FILE__, __LINE__);
        return sheet;
    }
    sheet.text = QString::fromUtf8(process.readAllStandardOutput());
    // A coup: its index, the number, the chances (or "–" for zero), stake,
    // win and balance.
    static const QRegularExpression coup(
        QStringLiteral("^(\\d[\\d.]*) (\\d+) (?:[RS] [GU] [MP]|–) (\\d+) (\\d+) (-?[\\d.]+)$"));
    static const QRegularExpression page(QStringLiteral("Seite \\d+ von \\d+"));
    int expectedIndex = 1;
    for (const QString& line : sheet.text.split(QLatin1Char('\n'))) {
        // pdftotext puts a form feed between pages, which ends up in front of the next page's
        // first line. Trimming removes it; otherwise the anchored pattern would miss that coup.
        // "1.000 17 S U M 3 0 1.250" gives index 1000, number 17 and balance 1250; stake and win
        // only have to be plain digits and are not kept.
        const QRegularExpressionMatch m = coup.match(line.trimmed());
        if (m.hasMatch()) {
            // The index is printed with dots for thousands, so "1.000" becomes 1000 before it is
            // compared. The expected index moves on only with a matched coup, so marks such as a
            // reset between two coups do not disturb it, while a lost or repeated coup fails at
            // once.
            if (m.captured(1).remove(QLatin1Char('.')).toInt() != expectedIndex++) {
                QTest::qFail(qPrintable(QStringLiteral("coup out of order: ") + line), __FILE__, __LINE__);
                return sheet;
            }
            sheet.numbers << m.captured(2).toInt();
            sheet.balances << m.captured(5).remove(QLatin1Char('.')).toInt();
        }
        // The page pattern is not anchored, so it finds the page number even when other text
        // stands on the same line.
        const QRegularExpressionMatch p = page.match(line);
        if (p.hasMatch()) {
            sheet.pages << p.captured(0);
        }
    }
    return sheet;
}

// The words of a sheet's pages as pdftotext places them, in points.
struct SheetWord {
    // Taken from the tool's markup as it stands, so an escaped character such as "&amp;" stays
    // escaped.
    QString text;
    // Measured from the page's top left corner, with y growing downwards.
    QRectF box;
};
QList<QList<SheetWord>> sheetWords(const QString& pdf)
{
    QList<QList<SheetWord>> pages;
    QProcess process;
    // The path is not tested for being empty here: without the tool the start fails and the check
    // below reports it.
    process.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                  {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail("pdftotext -bbox failed", __FILE__, __LINE__);
        return pages;
    }
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Words carry no page number of their own. Each page tag opens a new list and the words
        // after it go into the last one, so a page without words still counts as a page.
        if (line.contains(QStringLiteral("<page "))) {
            pages.append(QList<SheetWord>());
        }
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch() && !pages.isEmpty()) {
            // The rectangle is built from two corner points, because the tool gives the right and
            // bottom edges and not a width and a height.
            pages.last().append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                                       QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
    }
    return pages;
}

#endif

// Counts the page objects in the raw bytes of the file, without a PDF reader, so it works only
// while those objects are stored uncompressed. Returns -1 for a file that cannot be opened or does
// not start as a PDF, which no expected page count can equal.
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray pdf = file.readAll();
    // The byte after "/Page" has to be a line end, a space or a slash. That leaves out "/Type
    // /Pages", the node of the page tree: a file with three pages and one such node gives 3, not
    // 4.
    return pdf.startsWith("%PDF-") ? static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r")) +
                                         static_cast<int>(pdf.count("/Type /Page ")) + static_cast<int>(pdf.count("/Type /Page/"))
                                   : -1;
}

// Qt Test runs init before and cleanup after each test slot, so every test has a temporary
// directory and a journal of its own and none sees another's evenings. The helpers under the plain
// "private:" are not slots and so are not run as tests.
class PermanenceSheetTest : public QObject {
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
        // The order matters. A modal window left open by a failed test may still reach the journal
        // through its parent window, so it goes first; the journal goes before the directory it
        // was opened in, which QTemporaryDir deletes when destroyed.
        ModalDriver::closeAll();
        journal_.reset();
        home_.reset();
    }

    // 1,000 coups over several pages, with a "Reset", a new start balance
    // and an undo: every number in order with its balance, the marks, the
    // page numbers and the footer's figures.
    void thousandCoupsOverSeveralPages()
    {
        // The standard fixes the output of mt19937 for a given seed, and no distribution object is
        // used, so the thousand numbers are the same on every platform.
        std::mt19937 wheel(26);
        std::vector<JournalAction> actions;
        std::vector<Number> numbers;
        for (int i = 0; i < 1000; ++i) {
            if (i == 400) {
                // Pushed before the number of the same round, so the reset stands between coups
                // 400 and 401, and the new start balance below between coups 700 and 701.
                actions.push_back(JournalAction::reset(1));
            }
            if (i == 700) {
                actions.push_back(JournalAction::startBalance("750", 1));
            }
            const auto n = static_cast<Number>(wheel() % 37);
            actions.push_back(JournalAction::numberPlayed(n, 1));
            // Holds only the coups that must be printed. The 5 played after the loop is left out
            // because the undo takes it back: the sheet must show 1,000 coups, not 1,001.
            numbers.push_back(n);
        }
        actions.push_back(JournalAction::numberPlayed(5, 1));
        actions.push_back(JournalAction::undo(1));
        const std::int64_t id = record(actions);

        // The window gets a function instead of a pointer, so it asks for the journal each time it
        // needs it.
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        // saveSheetPdf is given only a path, so the evening has to be selected in the list first.
        choose(window, id);
        const QString pdf = home_->filePath(QStringLiteral("Blätter mit Ümlaut/abend.pdf"));
        // The folder is made here, before the PDF is written into it; its name has spaces and
        // umlauts to try such paths too.
        QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
        QVERIFY(window.saveSheetPdf(pdf));
        const int pages = pdfPages(pdf);
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));

        // The expected balances come from replaying the same actions. The 1000 must equal the
        // start balance that record() gives to the journal, or every balance up to the "Reset"
        // would differ.
        const ReplayResult replay = replayEvening(actions, 1000);
        const EveningFigures figures = EveningAccount::of(replay.session, {});
#ifndef Q_OS_WIN
        const SheetText sheet = readSheet(pdf);
        QCOMPARE(sheet.numbers, QList<int>(numbers.begin(), numbers.end()));
        QList<int> balances;
        for (const GameSession::Coup& coup : replay.session.coups()) {
            balances << static_cast<int>(coup.balance);
        }
        QCOMPARE(sheet.balances, balances);
        // Two independent counts have to agree: the printed page numbers and the page objects in
        // the file.
        QCOMPARE(sheet.pages.size(), pages);
        // One arg() call replaces both "%1", so six pages give "Seite 6 von 6".
        QCOMPARE(sheet.pages.last(), QStringLiteral("Seite %1 von %1").arg(pages));
        QVERIFY(sheet.text.contains(QStringLiteral("— Reset —")));
        QVERIFY(sheet.text.contains(QStringLiteral("— Anfangssaldo 750 —")));
        // The heading names the balance the evening began with, 1.000, although it was set to 750
        // later on.
        QVERIFY(sheet.text.contains(QStringLiteral("Tisch 1 · 1.000 Coups · Anfangssaldo 1.000 · Limits: keine")));
        // A wheel of 37 numbers keeps one thirty-seventh of the stakes on average, so 3,700 pieces
        // staked give an expected result of -100.
        const QString footer = QStringLiteral("Gesetzt: %1 Stücke · Ergebnis: %2 · ein fairer Kessel gibt im Mittel %3")
                                   .arg(GermanText::whole(figures.piecesStaked), GermanText::signedWhole(figures.net),
                                        FigureText::decimal(-static_cast<double>(figures.piecesStaked) / 37));
        // The count equals the number of pages because the footer with the whole evening's figures
        // is printed on each one.
        QCOMPARE(sheet.text.count(footer), pages);
#endif
        // Makes sure the system did stake in this evening; with nothing staked the footer's
        // figures would all be zero and prove little.
        QVERIFY(figures.piecesStaked > 0);
    }

    // An evening of more than 10,000 coups with six-figure balances: every
    // coup number and figure printed whole, within the page's margins and
    // clear of its neighbours on the line.
    void longEveningsFiguresStandWhole()
    {
        std::vector<JournalAction> actions;
        // Makes the balance column as wide as it gets here: a sign, seven digits and two dots, as
        // in "-1.500.000".
        actions.push_back(JournalAction::startBalance("-1500000", 1));
        for (int i = 0; i < 12'100; ++i) {
            // 7 and 37 have no common divisor, so every 37 coups in a row hold each number once:
            // 0, 7, 14, 21, 28, 35, 5 and so on.
            actions.push_back(JournalAction::numberPlayed(static_cast<Number>((i * 7) % 37), 1));
        }
        const std::int64_t id = record(actions);
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        choose(window, id);
        const QString pdf = home_->filePath(QStringLiteral("lang.pdf"));
        QVERIFY(window.saveSheetPdf(pdf));
        // For a look at the sheet as the player prints it.
        QFile::remove(QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/sheet-long.pdf"));
        // QFile::copy does not overwrite, so the copy of an earlier run has to be removed first.
        QFile::copy(pdf, QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/sheet-long.pdf"));
#ifndef Q_OS_WIN
        const SheetText sheet = readSheet(pdf);
        // Comparing the size is enough, as readSheet has already failed the test if an index was
        // missing or out of order.
        QCOMPARE(sheet.numbers.size(), 12'100);
        QVERIFY(sheet.text.contains(QStringLiteral("12.088 ")));
        const QList<QList<SheetWord>> pages = sheetWords(pdf);
        QCOMPARE(pages.size(), sheet.pages.size());
        // A4 in points, and the sheet's margin of 15 mm.
        const QRectF printable = QRectF(0, 0, 595.28, 841.89).marginsRemoved(QMarginsF(42.0, 42.0, 42.0, 42.0));
        // Looks at a sample of the pages to save time: 101 pages give the indexes 0, 50 and 100,
        // while 100 pages give 0 and 50. The step needs at least two pages, as one page would make
        // it 0.
        for (qsizetype p = 0; p < pages.size(); p += pages.size() / 2) {
            const QList<SheetWord>& words = pages[p];
            QVERIFY(!words.isEmpty());
            for (qsizetype i = 0; i < words.size(); ++i) {
                const QString what = QStringLiteral("page %1: %2").arg(p + 1).arg(words[i].text);
                // 15 mm are about 42.5 points; taking off only 42 leaves half a point for
                // rounding.
                QVERIFY2(printable.contains(words[i].box), qPrintable(what));
                // Each word is compared with the 39 that follow it, which reaches its neighbours
                // on the line without comparing every pair on the page.
                for (qsizetype j = i + 1; j < words.size() && j < i + 40; ++j) {
                    const QRectF both = words[i].box.intersected(words[j].box);
                    // Boxes that only touch are allowed: an overlap 0.05 points wide and 8 high
                    // passes, one 2 points wide and 8 high fails. Boxes that are apart give an
                    // empty intersection and pass.
                    QVERIFY2(both.width() < 0.1 || both.height() < 0.1,
                             qPrintable(what + QStringLiteral(" over ") + words[j].text));
                }
            }
        }
#endif
    }

    // Three coups, from the command line as from the window: one page, the
    // same text.
    void threeCoupsFromTheCommandLine()
    {
        const std::int64_t id = record({JournalAction::numberPlayed(0, 1), JournalAction::numberPlayed(32, 1),
                                        JournalAction::numberPlayed(15, 1)});
        const QString fromWindow = home_->filePath(QStringLiteral("window.pdf"));
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        choose(window, id);
        QVERIFY(window.saveSheetPdf(fromWindow));
        QCOMPARE(pdfPages(fromWindow), 1);
#ifndef Q_OS_WIN
        const QString fromCommand = home_->filePath(QStringLiteral("command.pdf"));
        QProcess tavolix;
        // "last" can only mean the evening recorded above, the single one in this test's journal.
        tavolix.start(QStringLiteral(TAVOLIX_PROGRAM), {QStringLiteral("--sheet"), QStringLiteral("last"), fromCommand});
        QVERIFY(tavolix.waitForFinished(30000));
        QCOMPARE(tavolix.exitCode(), 0);
        const SheetText command = readSheet(fromCommand);
        QCOMPARE(command.numbers, QList<int>({0, 32, 15}));
        QCOMPARE(command.pages, QStringList{QStringLiteral("Seite 1 von 1")});
        QCOMPARE(command.text, readSheet(fromWindow).text);

        // The same QProcess may be started again because its first run has finished. The journal
        // holds one evening, so 99 must end with exit code 1 and a message on standard error.
        tavolix.start(QStringLiteral(TAVOLIX_PROGRAM), {QStringLiteral("--sheet"), QStringLiteral("99"), fromCommand});
        QVERIFY(tavolix.waitForFinished(30000));
        QCOMPARE(tavolix.exitCode(), 1);
        const QString said = QString::fromUtf8(tavolix.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("gibt es keinen Abend 99.")), qPrintable(said));
#endif
    }

    // A casino's table as Excel keeps it, with a date column: each evening
    // imported on the date of its rows, shown so in the dialog before.
    void importsACsvWithItsDates()
    {
        const QString path = home_->filePath(QStringLiteral("Wiesbaden April.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The literal is split after the byte order mark because a hex escape takes in every hex
        // digit that follows, and the "D" of "Datum" is one. The empty line between the two dates
        // must not become an evening.
        file.write("\xEF\xBB\xBF" "Datum;Uhrzeit;Zahl;Farbe\r\n19.04.2024;19:00;28;schwarz\r\n"
                   "19.04.2024;19:01;5;rot\r\n\r\n20.04.2024;14:00;0;grün\r\n");
        // Closing writes out the buffer; the import opens the file by its path and would otherwise
        // not find the rows.
        file.close();

        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        QStringList shown;
        // Has to be set up before importFile, which does not return until the dialog is closed.
        // The captured list is still alive then, as the action runs inside that call.
        ModalDriver::onNext("tavolix::ImportDialog", [&shown](QWidget* modal) {
            auto* dialog = qobject_cast<ImportDialog*>(modal);
            // A failed check in here leaves only the lambda, with the dialog still open.
            // ModalDriver then closes it, so that importFile can return.
            QVERIFY(dialog != nullptr);
            QTableWidget* sessions = dialog->sessionTable();
            for (int row = 0; row < sessions->rowCount(); ++row) {
                shown << sessions->item(row, ImportDialog::Date)->text();
            }
            dialog->accept();
        });
        const std::vector<std::int64_t> ids = window.importFile(path);
        const QStringList days = {QStringLiteral("19.04.2024"), QStringLiteral("20.04.2024")};
        QCOMPARE(shown, days);
        QCOMPARE(ids.size(), std::size_t{2});
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::optional<EveningSummary> summary = journal_->summary(ids[i]);
            QVERIFY(summary && summary->info.imported);
            QCOMPARE(QString::fromStdString(summary->info.playedOn), days[static_cast<int>(i)]);
        }
        // The rows for 28 and 5 share the first date and form one evening of two coups; the 0
        // belongs to the next.
        QCOMPARE(journal_->summary(ids[0])->figures.coups, std::uint64_t{2});
    }

    // Two blocks of a casino, newest first: the player names the second
    // table's casino, chooses newest first and a start balance; the list
    // then shows both as imported, oldest first, played as at the table.
    void importsBlocksAsEvenings()
    {
        const QString path = home_->filePath(QStringLiteral("Wiesbaden März.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 12 numbers in the first block and 13 in the second make the 25 of the dialog's sentence.
        // The second heading names no casino, which the dialog has to leave blank for the player.
        file.write("Spielbank Wiesbaden, Tisch 5, 20.04.2024\r\n1 2 3 4 5 6 7 8 9 10 11 12\r\n\r\n"
                   "Tisch 6, 19.04.2024\r\n36 35 34 33 32 31 30 29 28 27 26 25 24\r\n");
        file.close();

        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        ModalDriver::onNext("tavolix::ImportDialog", [](QWidget* modal) {
            auto* dialog = qobject_cast<ImportDialog*>(modal);
            QVERIFY(dialog != nullptr);
            QTableWidget* sessions = dialog->sessionTable();
            QCOMPARE(sessions->rowCount(), 2);
            QStringList labels;
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                labels << label->text();
            }
            QVERIFY2(labels.contains(QStringLiteral("„Wiesbaden März.txt“ enthält 25 Zahlen in 2 Abschnitten. Jeder "
                                                    "Abschnitt wird ein beendeter Abend, über den das System gespielt "
                                                    "wird.")),
                     qPrintable(labels.join(QLatin1Char('|'))));
            QCOMPARE(sessions->item(0, ImportDialog::Casino)->text(), QStringLiteral("Spielbank Wiesbaden"));
            QCOMPARE(sessions->item(0, ImportDialog::First)->text(), QStringLiteral("1 2 3 4 5"));
            QCOMPARE(sessions->item(1, ImportDialog::Last)->text(), QStringLiteral("28 27 26 25 24"));
            QCOMPARE(sessions->item(1, ImportDialog::Casino)->text(), QString());
            // The spaces around the name are there on purpose: the journal is expected to hold it
            // without them.
            sessions->item(1, ImportDialog::Casino)->setText(QStringLiteral("  Spielbank Wiesbaden "));
            // A cell typed longer than its column widens it.
            QTableWidgetItem* table = sessions->item(0, ImportDialog::Table);
            table->setText(QStringLiteral("Tisch 5 (französisches Roulette, Saal 2)"));
            QVERIFY(sessions->columnWidth(ImportDialog::Table) >=
                    sessions->sizeHintForIndex(sessions->indexFromItem(table)).width());
            // Put back because the list is later expected to show "Tisch 5".
            table->setText(QStringLiteral("Tisch 5"));
            // Checked after the edits, so the column widths have to suit the typed casino as well
            // as the texts read from the file.
            for (int column = 0; column < ImportDialog::Columns; ++column) {
                for (int row = 0; row < sessions->rowCount(); ++row) {
                    QVERIFY(sessions->columnWidth(column) >=
                            sessions->sizeHintForIndex(sessions->model()->index(row, column)).width());
                }
            }
            dialog->newestFirstChoice()->setChecked(true);
            dialog->startBalanceField()->setValue(500);
            // For a look at the dialog as the player sees it.
            dialog->grab().save(QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/import-dialog.png"));
            dialog->accept();
        });
        const std::vector<std::int64_t> ids = window.importFile(path);
        QCOMPARE(ids.size(), std::size_t{2});

        // Oldest first: the file's second block, each turned round.
        const std::vector<std::vector<Number>> played = {{24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
                                                         {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
        const QStringList tables = {QStringLiteral("Tisch 6"), QStringLiteral("Tisch 5")};
        const QStringList days = {QStringLiteral("19.04.2024"), QStringLiteral("20.04.2024")};
        auto* list = WindowProbe::child<QTableView>(&window, QStringLiteral("EveningList"));
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::optional<EveningSummary> summary = journal_->summary(ids[i]);
            QVERIFY(summary && summary->info.imported);
            QCOMPARE(summary->info.casino, std::string("Spielbank Wiesbaden"));
            QCOMPARE(summary->info.startBalance, 500);
            std::vector<JournalAction> actions;
            for (const Number n : played[i]) {
                actions.push_back(JournalAction::numberPlayed(n));
            }
            // The expected figures come from replaying the numbers in the order of play, starting
            // from the 500 typed into the dialog.
            QCOMPARE(summary->figures, EveningAccount::of(replayEvening(actions, 500).session, {}));
            // Newest first in the list.
            const int row = static_cast<int>(ids.size() - 1 - i);
            // The ids come oldest first and the list shows newest first, so with two evenings
            // ids[0] is in row 1 and ids[1] in row 0.
            QCOMPARE(list->model()->index(row, 0).data().toString(), tables[static_cast<int>(i)]);
            QCOMPARE(list->model()->index(row, 1).data().toString(), days[static_cast<int>(i)]);
            QCOMPARE(list->model()->index(row, 3).data().toString(), QStringLiteral("importiert"));
        }
        QCOMPARE(list->currentIndex().row(), 0);
        QVERIFY2(list->model()->index(0, 3).data(Qt::ToolTipRole).toString().endsWith(
                     QStringLiteral(" aus „Wiesbaden März.txt“")),
                 qPrintable(list->model()->index(0, 3).data(Qt::ToolTipRole).toString()));
        window.grab().save(QStringLiteral(TAVOLIX_SCREENSHOT_DIR "/evenings-imported.png"));

        // The same numbers again (here in the other order of the file,
        // which holds the same evenings): asked first, "Abbrechen" the
        // default; kept out, then imported when the player says so.
        for (const QString& answer : {QStringLiteral("Abbrechen"), QStringLiteral("Importieren")}) {
            QString asked;
            QString chosenByDefault;
            ModalDriver::onNext("tavolix::ImportDialog", [&](QWidget* modal) {
                auto* dialog = qobject_cast<ImportDialog*>(modal);
                dialog->newestFirstChoice()->setChecked(true);
                // Set up inside the first action and before accept(), because the question appears
                // only once the dialog has been accepted; its waiting time therefore starts here
                // too.
                ModalDriver::onNext("QMessageBox", [&](QWidget* box) {
                    auto* question = qobject_cast<QMessageBox*>(box);
                    asked = question->text();
                    // Read before a button is clicked, as the box is gone afterwards.
                    chosenByDefault = question->defaultButton()->text();
                    QCOMPARE(question->objectName(), QStringLiteral("ImportAgainQuestion"));
                    for (QAbstractButton* button : question->buttons()) {
                        if (button->text() == answer) {
                            button->click();
                        }
                    }
                });
                dialog->accept();
            });
            const std::size_t again = window.importFile(path).size();
            // Both rounds expect the same sentence: the first adds no evening, so the second finds
            // the same two blocks already imported.
            QCOMPARE(asked, QStringLiteral("2 von 2 Abschnitten sind schon importiert, darunter der Abend vom "
                                           "19.04.2024 aus „Wiesbaden März.txt“. Alle noch einmal importieren?"));
            QCOMPARE(chosenByDefault, QStringLiteral("Abbrechen"));
            QCOMPARE(again, answer == QStringLiteral("Abbrechen") ? std::size_t{0} : std::size_t{2});
        }
        // Two evenings from the first import, none after "Abbrechen" and two after "Importieren".
        QCOMPARE(journal_->list().size(), std::size_t{4});

        // Played again by the simulator as any evening.
        QProcess sim;
        sim.start(QStringLiteral(TAVOLIX_SIM),
                  {QStringLiteral("--data-dir"), home_->filePath(QStringLiteral("data/tavolix")), QStringLiteral("--evening"),
                   QString::number(ids[0]), QStringLiteral("--csv"), QStringLiteral("-")});
        QVERIFY(sim.waitForFinished(60000));
        QCOMPARE(sim.exitCode(), 0);
        // Without trimming, the line end after the last row would give one more, empty row.
        const QList<QByteArray> rows = sim.readAllStandardOutput().trimmed().split('\n');
        // One header line and the 13 coups of ids[0], the evening at table 6.
        QCOMPARE(rows.size(), 1 + 13);
        // Coup 1 is 24, the last number of its block in the file, which shows that the numbers
        // were stored turned round.
        QVERIFY(rows[1].startsWith("1,24,"));
    }

    // A refused file names line and column, a cancelled import records
    // nothing.
    void refusedOrCancelledImportsChangeNothing()
    {
        const QString path = home_->filePath(QStringLiteral("falsch.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Zahl;Farbe\n5;rot\n6;rot\n");
        file.close();
        EveningsWindow window([this] { return journal_.get(); });
        window.show();
        QString said;
        ModalDriver::onNext("QMessageBox", [&said](QWidget* box) {
            said = qobject_cast<QMessageBox*>(box)->text();
            box->close();
        });
        QVERIFY(window.importFile(path).empty());
        QVERIFY2(said.contains(QStringLiteral("Zeile 3, Spalte 3")), qPrintable(said));

        // Opening for writing empties the file, so the same path now holds a plain list of numbers
        // that can be imported and leads to the dialog.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("5\n6\n7\n");
        file.close();
        ModalDriver::onNext("tavolix::ImportDialog", [](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        QVERIFY(window.importFile(path).empty());
        // Covers both attempts, the refused file and the cancelled dialog.
        QVERIFY(journal_->list().empty());
    }

private:
    // Writes an ended evening straight into the journal, without a window, and returns its id. It
    // begins with a balance of 1000, which tests that replay the same actions have to use too.
    std::int64_t record(const std::vector<JournalAction>& actions)
    {
        // The fixed date and time, read as local time, keep the printed sheet independent of the
        // day the test runs.
        const std::int64_t id = journal_->begin(1000, {}, QDateTime(QDate(2026, 12, 1), QTime(19, 0)).toMSecsSinceEpoch());
        for (const JournalAction& action : actions) {
            journal_->append(id, action);
        }
        journal_->end(id);
        return id;
    }

    static void choose(EveningsWindow& window, std::int64_t id)
    {
        // The list may fill only after the window is shown; this keeps handling events until a row
        // is there, or fails when the time is up.
        QTRY_VERIFY(WindowProbe::child<QTableView>(&window, QStringLiteral("EveningList"))->model()->rowCount() > 0);
        auto* list = WindowProbe::child<QTableView>(&window, QStringLiteral("EveningList"));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // Rows carry no id that the test could read, so each is selected in turn and the
            // window is asked which evening that is.
            list->selectRow(row);
            if (window.chosenEvening() == id) {
                return;
            }
        }
        QFAIL("the evening is not listed");
    }

    // Declared before the journal, because members are destroyed in reverse order and the
    // directory has to outlast the files open in it.
    std::unique_ptr<QTemporaryDir> home_;
    std::filesystem::path folder_;
    std::unique_ptr<EveningJournal> journal_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Fixes the font resolution at 96 dpi, so that text widths and the saved pictures do not
    // depend on the screen.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    PermanenceSheetTest test;
    // Returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "PermanenceSheetTest.moc"
