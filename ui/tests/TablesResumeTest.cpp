// SPDX-License-Identifier: GPL-3.0-or-later
// The evenings of several tables taken up again: after a crash, one
// question for all of them and a window for each as it stood; and an
// evening from the list of the evenings continued with "Fortsetzen".
//
// The crash is a real one: the test program starts itself again as a player
// at two tables who dies without closing them.
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "Appearance.h"
#include "EveningResumption.h"
#include "EveningsWindow.h"
#include "GermanText.h"
#include "ModalDriver.h"
#include "QtTranslations.h"
#include "TForm1.h"
#include "TForm2.h"
#include "TableWindows.h"
#include "WindowProbe.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "table/Table.h"

namespace tavolix {

namespace {

constexpr const char* DieArgument = "--play-two-tables-and-die";
constexpr int Died = 42;

void enter(TForm1* table, const QString& number)
{
    auto* edit = WindowProbe::child<QLineEdit>(table, "Edit1");
    QTest::keyClicks(edit, number);
    QTest::keyClick(edit, Qt::Key_Return);
}

void enter(TForm1* table, const QStringList& numbers)
{
    for (const QString& number : numbers) {
        enter(table, number);
    }
}

void undo(TForm1* table)
{
    WindowProbe::child<QAction>(table, "LetzteEingabezuruecknehmen1")->trigger();
}

// The start balance typed into its dialog.
void setStartBalance(TForm1* table, const QString& text)
{
    ModalDriver::onNext("tavolix::TForm2", [text](QWidget* dialog) {
        auto* field = WindowProbe::child<QLineEdit>(dialog, "Edit1");
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    });
    WindowProbe::child<QAction>(table, "Anfangssaldoeingeben1")->trigger();
}

// What a table shows: its title, every label and the entry field, and the
// start-balance dialog's text.
QStringList shown(const TForm1* table)
{
    QStringList all = WindowProbe::snapshot(table);
    // The quit question names its table while other tables are open: a
    // matter of the tables open, not of the evening shown.
    const QString question = WindowProbe::text(WindowProbe::child<QWidget>(table, "Form4"), "Label1");
    all.removeAll(QStringLiteral("Label1 '%1' shown #000000").arg(question));
    all << table->windowTitle() << WindowProbe::child<TForm2>(table, "Form2")->balanceText();
    return all;
}

// Two tables played at the same time. At the first the start balance was
// changed; at the second a number was taken back and stands in its entry
// field.
void playAtTwoTables(TableWindows& tables)
{
    TForm1* first = tables.open();
    first->show();
    QVERIFY(QTest::qWaitForWindowActive(first));
    WindowProbe::child<QAction>(first, "NeuerTisch1")->trigger();
    TForm1* second = tables.tables().back();
    QVERIFY(QTest::qWaitForWindowExposed(second));
    enter(first, {"5", "17", "32"});
    enter(second, {"12", "12", "3", "35"});
    setStartBalance(first, QStringLiteral("2500"));
    enter(first, {"0", "26", "5"});
    enter(second, {"19", "8"});
    undo(second);
}

// A message box, as it was asked, answered with the button `answer`.
struct Asked {
    QString name;
    QString text;
    QString defaultButton;
};

void answerNextBox(Asked& asked, const QString& answer)
{
    ModalDriver::onNext("QMessageBox", [&asked, answer](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        asked = {box->objectName(), box->text(),
                 box->defaultButton() != nullptr ? box->defaultButton()->text() : QString()};
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == answer) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        box->reject();
    });
}

std::vector<EveningSummary> evenings()
{
    EveningJournal::Opened opened = EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
    return opened.journal ? opened.journal->list() : std::vector<EveningSummary>{};
}

// "Beenden" confirmed with the dialog's "Beenden" (not a key
// to whatever has the focus: a slow run may not have put it there yet).
void quit(TForm1* table)
{
    ModalDriver::onNext("tavolix::TForm4",
                        [](QWidget* dialog) {
                            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
                        });
    WindowProbe::child<QAction>(table, "Beenden1")->trigger();
}

// Nothing is left to be offered after a crash.
bool nothingOffered()
{
    Tables finder(DataDirectory::defaultFolder());
    finder.openJournal();
    return finder.unfinished().empty();
}

// The list of the evenings opened from `from`, with `evening` chosen; its row.
int chooseInList(TableWindows& tables, TForm1* from, std::int64_t evening)
{
    WindowProbe::child<QAction>(from, "Abende1")->trigger();
    EveningsWindow* list = tables.evenings(from);
    auto* view = WindowProbe::child<QTableView>(list, "EveningList");
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        view->selectRow(row);
        if (list->chosenEvening() == evening) {
            return row;
        }
    }
    return -1;
}

}  // namespace

// The player who dies: plays at two tables that are never closed, writes
// what each shows into the file given, and ends the process without any
// clean-up, as a crash does.
class DyingTables : public QObject {
    Q_OBJECT

public:
    explicit DyingTables(QString snapshotFile) : snapshotFile_(std::move(snapshotFile)) {}

private Q_SLOTS:
    void playAndDie()
    {
        Appearance::applyTo(*qApp);
        QtTranslations::install(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);
        auto* tables = new TableWindows;  // never deleted: the program dies with its tables open
        playAtTwoTables(*tables);
        if (QTest::currentTestFailed()) {
            return;
        }
        QFile file(snapshotFile_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const TForm1* table : tables->tables()) {
            file.write(shown(table).join(QLatin1Char('\n')).toUtf8() + "\n\f\n");
        }
        file.close();
        std::fflush(stdout);
        ::_exit(Died);
    }

private:
    QString snapshotFile_;
};

class TablesResumeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        WindowProbe::prepareApplication();
    }

    // Each test in a data folder of its own.
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>(WindowProbe::scratchTemplate());
        WindowProbe::setDataHome(home_->filePath(QStringLiteral("data")));
    }

    void cleanup()
    {
        ModalDriver::closeAll();
    }

    // "Ja": a window for each evening, each as it showed before the crash.
    void oneQuestionTakesUpBothTables()
    {
        const QList<QStringList> before = runDyingTables();
        QCOMPARE(before.size(), 2);

        TableWindows tables;
        Asked asked;
        answerNextBox(asked, QStringLiteral("Ja"));
        EveningResumption::intoTables(tables, tables.open());
        const std::vector<TForm1*> open = tables.tables();
        QCOMPARE(open.size(), std::size_t{2});
        QCOMPARE(asked.name, QStringLiteral("ResumeBox"));
        QCOMPARE(asked.text, QStringLiteral("Es wurden 2 Abende nicht beendet (Tisch 1: 6 Coups, Saldo %1 Stücke; "
                                            "Tisch 2: 5 Coups, Saldo %2 Stücke). Fortsetzen?")
                                 .arg(GermanText::whole(open[0]->table().statistics().evening().finalBalance))
                                 .arg(GermanText::whole(open[1]->table().statistics().evening().finalBalance)));
        QCOMPARE(asked.defaultButton, QStringLiteral("Ja"));
        for (std::size_t i = 0; i < open.size(); ++i) {
            open[i]->show();
            QVERIFY(QTest::qWaitForWindowExposed(open[i]));
            QCOMPARE(shown(open[i]), before[static_cast<qsizetype>(i)]);
        }
        QCOMPARE(open[1]->number(), 2);

        // Both run again: nothing is offered to another start, and each
        // plays on in its own evening, its way back included.
        QVERIFY(nothingOffered());
        undo(open[0]);
        QCOMPARE(open[0]->session().coups().size(), std::size_t{5});
        undo(open[1]);
        QCOMPARE(open[1]->session().coups().size(), std::size_t{4});
    }

    // "Nein": neither evening is offered again.
    void noDeclinesBoth()
    {
        QCOMPARE(runDyingTables().size(), 2);
        {
            TableWindows tables;
            Asked asked;
            answerNextBox(asked, QStringLiteral("Nein"));
            EveningResumption::intoTables(tables, tables.open());
            QCOMPARE(asked.name, QStringLiteral("ResumeBox"));
            QCOMPARE(tables.tables().size(), std::size_t{1});
            QVERIFY(tables.tables().front()->session().coups().empty());
        }
        QVERIFY(nothingOffered());
        std::size_t notEnded = 0;
        for (const EveningSummary& evening : evenings()) {
            notEnded += evening.status == EveningStatus::NotEnded ? 1 : 0;
        }
        QCOMPARE(notEnded, std::size_t{2});
    }

    // "Fortsetzen" in the list: into the table it was opened from while that
    // has no coup, then, with a coup there, into a new table (a double
    // click); an evening that runs already is refused in German and opens
    // nothing; ending a continued evening ends it again.
    void continueIntoTheEmptyTableThenIntoANewOne()
    {
        QList<QStringList> ended;
        std::vector<std::int64_t> ids;
        {
            TableWindows tables;
            playAtTwoTables(tables);
            for (TForm1* table : tables.tables()) {
                ended << shown(table);
                ids.push_back(table->table().recorder().evening().value_or(0));
            }
            for (TForm1* table : tables.tables()) {
                QPointer<TForm1> closing = table;
                quit(table);
                QTRY_VERIFY(closing.isNull());
            }
        }
        TableWindows tables;
        QPointer<TForm1> current = tables.open();
        current->show();
        QVERIFY(QTest::qWaitForWindowActive(current));
        QVERIFY(chooseInList(tables, current, ids[0]) >= 0);
        QTest::mouseClick(WindowProbe::child<QPushButton>(tables.evenings(current), "ContinueEvening"),
                          Qt::LeftButton);
        QCOMPARE(tables.tables(), std::vector<TForm1*>{current.data()});
        QCOMPARE(shown(current), ended[0]);
        QCOMPARE(evenings().size(), std::size_t{2});  // its own evening, without any action, is gone

        enter(current, QStringLiteral("7"));
        const int row = chooseInList(tables, current, ids[1]);
        QVERIFY(row >= 0);
        auto* view = WindowProbe::child<QTableView>(tables.evenings(current), "EveningList");
        // A double click as the view sees one: a press and release, then the
        // second press.
        const QPoint cell = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(tables.tables().size(), std::size_t{2});
        QPointer<TForm1> added = tables.tables().back();
        QVERIFY(QTest::qWaitForWindowExposed(added));
        QCOMPARE(shown(added), ended[1]);

        // Asked for once more, as when another program took it up between
        // the list's look and the journal's answer.
        Asked asked;
        answerNextBox(asked, QStringLiteral("OK"));
        QCOMPARE(tables.continueEvening(ids[1]), nullptr);
        QCOMPARE(asked.name, QStringLiteral("ErrorBox"));
        QVERIFY2(asked.text.startsWith(QStringLiteral("Dieser Abend läuft gerade")), qPrintable(asked.text));
        QCOMPARE(tables.tables().size(), std::size_t{2});

        quit(added);
        QTRY_VERIFY(added.isNull());
        for (const EveningSummary& evening : evenings()) {
            if (evening.info.id == ids[1]) {
                QCOMPARE(evening.status, EveningStatus::Ended);
                QCOMPARE(evening.info.continued, 1);
                QCOMPARE(evening.figures.coups, std::uint64_t{5});
            }
        }
    }

private:
    // Runs this program as the player who dies; what each table showed last.
    QList<QStringList> runDyingTables()
    {
        const QString snapshotFile = home_->filePath(QStringLiteral("dying-tables.txt"));
        QProcess player;
        player.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
        player.setProcessEnvironment(environment);
        player.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(DieArgument), snapshotFile});
        if (!player.waitForFinished(60000) || player.exitStatus() != QProcess::NormalExit
            || player.exitCode() != Died) {
            QTest::qFail(qPrintable(QStringLiteral("the dying player did not play to the end:\n%1")
                                        .arg(QString::fromLocal8Bit(player.readAll()))),
                         __FILE__, __LINE__);
            return {};
        }
        QFile file(snapshotFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QList<QStringList> tables;
        for (const QString& table : QString::fromUtf8(file.readAll()).split(QStringLiteral("\n\f\n"), Qt::SkipEmptyParts)) {
            tables << table.split(QLatin1Char('\n'));
        }
        return tables;
    }

    std::unique_ptr<QTemporaryDir> home_;
};

}  // namespace tavolix

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (argc == 3 && qstrcmp(argv[1], tavolix::DieArgument) == 0) {
        tavolix::DyingTables player{QString::fromLocal8Bit(argv[2])};
        char* programOnly[] = {argv[0], nullptr};
        return QTest::qExec(&player, 1, programOnly);
    }
    tavolix::TablesResumeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TablesResumeTest.moc"
