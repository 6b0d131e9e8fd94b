// SPDX-License-Identifier: GPL-3.0-or-later
// The evening journal as the player meets it at the window: every accepted
// action on disk before its result shows, the question after a crash and the
// evening taken up again exactly, a disk that fails and comes back, a damaged
// file kept aside, and the window of the past evenings.
//
// A crash is a real one: the test program starts itself again as a player
// who plays an evening and then dies without closing the window.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <QAbstractButton>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Appearance.h"
#include "CustomPlot.h"
#include "EveningResumption.h"
#include "PathText.h"
#include "EveningQuestions.h"
#include "EveningsWindow.h"
#include "LoneTable.h"
#include "GermanText.h"
#include "ModalDriver.h"
#include "QtTranslations.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "journal/EveningLock.h"
#include "journal/JournalCheckMark.h"
#include "platform/Utf8Path.h"
#include "sim/PermanenceReader.h"
#include "stats/EveningAccount.h"

using namespace tavolix;

namespace {

// One thing the player does at the window. For a number `text` is what is
// typed, for a start balance the text typed into the dialog.
struct Step {
    JournalAction::Kind kind;
    const char* text = "";
};

constexpr Step number(const char* text) { return {JournalAction::Kind::Number, text}; }
constexpr Step Reset{JournalAction::Kind::Reset};
constexpr Step startBalance(const char* text) { return {JournalAction::Kind::StartBalance, text}; }
constexpr Step Undo{JournalAction::Kind::Undo};

// The evening the dying program plays: every kind of action, undos in the
// middle and two at the end, so that the entry field holds the number the
// last one took back.
constexpr Step DyingEvening[] = {
    number("1"),  number("2"),  number("3"),  number("4"), number("5"), number("7"), Reset,
    number("3"),  number("8"),  startBalance("+2500"),     number("0"), number("17"), Undo,
    number("22"), number("31"), Undo,         Undo,
};

// The argument that makes the test program the player who dies.
constexpr const char* DieArgument = "--play-an-evening-and-die";
// Its exit status when it played the evening to the end.
constexpr int Died = 42;

QString describe(JournalAction::Kind kind, const QString& text)
{
    switch (kind) {
    case JournalAction::Kind::Number:
        return text;
    case JournalAction::Kind::Reset:
        return QStringLiteral("Reset");
    case JournalAction::Kind::StartBalance:
        return QStringLiteral("Anfangssaldo ") + text;
    case JournalAction::Kind::Undo:
        return QStringLiteral("Undo");
    }
    return QStringLiteral("?");
}

QStringList describe(std::span<const Step> steps)
{
    QStringList texts;
    for (const Step& step : steps) {
        texts << describe(step.kind, QString::fromLatin1(step.text));
    }
    return texts;
}

QStringList describe(const std::vector<JournalAction>& actions)
{
    QStringList texts;
    for (const JournalAction& action : actions) {
        texts << describe(action.kind, action.kind == JournalAction::Kind::Number
                                           ? QString::number(action.number)
                                           : QString::fromStdString(action.text));
    }
    return texts;
}

// Does the step at the window, as the player does it.
void perform(TForm1* form, const Step& step)
{
    switch (step.kind) {
    case JournalAction::Kind::Number: {
        // Straight into the entry field: after a dialog the window system
        // hands the focus back only a moment later (much later under the
        // sanitizers).
        auto* edit = WindowProbe::child<QLineEdit>(form, "Edit1");
        QTest::keyClicks(edit, QString::fromLatin1(step.text));
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    }
    case JournalAction::Kind::Reset:
        QTest::mouseClick(WindowProbe::child<QPushButton>(form, "Button4"), Qt::LeftButton);
        break;
    case JournalAction::Kind::StartBalance:
        ModalDriver::onNext("tavolix::TForm2", [text = QString::fromLatin1(step.text)](QWidget* dialog) {
            QTest::keyClicks(WindowProbe::child<QLineEdit>(dialog, "Edit1"), text);
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        });
        WindowProbe::child<QAction>(form, "Anfangssaldoeingeben1")->trigger();
        break;
    case JournalAction::Kind::Undo:
        QTRY_VERIFY(form->isActiveWindow());
        QTest::keyClick(WindowProbe::child<QLineEdit>(form, "Edit1"), Qt::Key_Z, Qt::ControlModifier);
        break;
    }
}

// Does the step to a session, through the game's own operations.
void apply(GameSession& session, const Step& step)
{
    switch (step.kind) {
    case JournalAction::Kind::Number:
        QVERIFY(session.enter(step.text).accepted());
        break;
    case JournalAction::Kind::Reset:
        session.reset();
        break;
    case JournalAction::Kind::StartBalance:
        QVERIFY(!session.setStartBalance(step.text));
        break;
    case JournalAction::Kind::Undo:
        QVERIFY(session.undo());
        break;
    }
}

bool sameCoups(const std::vector<GameSession::Coup>& a, const std::vector<GameSession::Coup>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.number == y.number && x.stake == y.stake && x.win == y.win && x.balance == y.balance;
    });
}

// The journal of the data folder as another program sees it, for a short
// look; null, with a failure recorded, when it cannot be read.
std::unique_ptr<EveningJournal> lookAtJournal()
{
    EveningJournal::Opened opened = EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
    if (!opened.journal) {
        QTest::qFail(qPrintable(QStringLiteral("the journal cannot be read: %1").arg(opened.error.c_str())),
                     __FILE__, __LINE__);
    }
    return std::move(opened.journal);
}

// The actions of the newest evening, as the journal holds them now.
QStringList actionsOfLastEvening()
{
    const std::unique_ptr<EveningJournal> journal = lookAtJournal();
    if (!journal) {
        return {QStringLiteral("(no journal)")};
    }
    const std::optional<std::int64_t> last = journal->lastEvening();
    return last ? describe(journal->actions(*last)) : QStringList();
}

// Answers every message box that opens while it lives, and keeps what each
// said: the button with the text given for the box's object name, else its
// default button.
class MessageBoxes : public QObject {
public:
    struct Seen {
        QString name;
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QStringList buttons;
        QString defaultButton;
    };

    explicit MessageBoxes(QMap<QString, QString> answers = {}) : answers_(std::move(answers))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &MessageBoxes::answer);
        timer_.start();
    }

    void setAnswer(const QString& name, const QString& button) { answers_[name] = button; }

    const QList<Seen>& seen() const { return seen_; }
    // For a check that only one system makes: what follows compares the
    // same boxes on both.
    void forgetLast() { seen_.removeLast(); }
    // The object names of the boxes seen, in order.
    QStringList names() const
    {
        QStringList list;
        for (const Seen& box : seen_) {
            list << box.name;
        }
        return list;
    }

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        Seen seen{box->objectName(), box->icon(), box->windowTitle(), box->text(), {}, {}};
        QAbstractButton* chosen = box->defaultButton();
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == answers_.value(seen.name)) {
                chosen = button;
            }
        }
        if (box->defaultButton() != nullptr) {
            seen.defaultButton = box->defaultButton()->text();
        }
        seen_ << seen;
        if (chosen == nullptr) {
            chosen = box->buttons().value(0);
        }
        QTest::mouseClick(chosen, Qt::LeftButton);
    }

    QMap<QString, QString> answers_;
    QTimer timer_;
    QList<Seen> seen_;
};

// The player who dies: plays DyingEvening at a window that is never closed,
// writes what the window shows into the file given, and ends the process
// without any clean-up, as a crash does.
class DyingPlayer : public QObject {
    Q_OBJECT

public:
    explicit DyingPlayer(QString snapshotFile) : snapshotFile_(std::move(snapshotFile)) {}

private Q_SLOTS:
    void playAndDie()
    {
        // Set up as WindowProbe sets up the tests, in the data folder the
        // test program handed down.
        Appearance::applyTo(*qApp);
        QtTranslations::install(*qApp);
        QApplication::setQuitOnLastWindowClosed(false);

        auto* tables = new TableWindows;  // never deleted: the program dies with its table open
        TForm1* form = tables->open();
        EveningResumption::intoTables(*tables, form);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form));
        for (const Step& step : DyingEvening) {
            perform(form, step);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        QFile file(snapshotFile_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(WindowProbe::snapshot(form).join(QLatin1Char('\n')).toUtf8());
        file.close();
        std::fflush(stdout);
        ::_exit(Died);
    }

private:
    QString snapshotFile_;
};

}  // namespace

class JournalWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WindowProbe::prepareApplication(); }

    void init()
    {
        home_ = std::make_unique<QTemporaryDir>(WindowProbe::scratchTemplate());
        QVERIFY(home_->isValid());
        WindowProbe::setDataHome(home_->filePath(QStringLiteral("data")));
    }

    void cleanup()
    {
        ModalDriver::closeAll();
        form_.reset();
        home_.reset();
    }

    // A program that died in the middle of an evening: the next start asks,
    // and "Ja" brings the window back exactly as it was, undos included;
    // the evening is recorded on and ends normally.
    void resumedAfterACrash()
    {
        GameSession played;
        played.startUp();
        for (const Step& step : DyingEvening) {
            apply(played, step);
        }
        const QStringList shown = runDyingPlayer();
        QVERIFY(!shown.isEmpty());

        MessageBoxes boxes({{QStringLiteral("ResumeBox"), QStringLiteral("Ja")}});
        QVERIFY(openWindow());
        QCOMPARE(boxes.names(), QStringList{QStringLiteral("ResumeBox")});
        const MessageBoxes::Seen& question = boxes.seen().front();
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.title, QStringLiteral("Tavolix"));
        QCOMPARE(question.text, QStringLiteral("Der letzte Abend wurde nicht beendet (%1 Coups, Saldo %2 Stücke). "
                                               "Fortsetzen?")
                                    .arg(played.coups().size())
                                    .arg(GermanText::whole(EveningAccount::of(played, {}).finalBalance)));
        QCOMPARE(question.buttons, QStringList({QStringLiteral("Ja"), QStringLiteral("Nein")}));
        QCOMPARE(question.defaultButton, QStringLiteral("Ja"));

        QCOMPARE(WindowProbe::snapshot(form_.get()), shown);
        QVERIFY(form_->game() == played.game());
        QVERIFY(sameCoups(form_->session().coups(), played.coups()));
        // The start-balance dialog's field as the player left it.
        QCOMPARE(WindowProbe::child<QLineEdit>(WindowProbe::child<QDialog>(form_.get(), "Form2"), "Edit1")->text(),
                 QStringLiteral("+2500"));

        // Recorded on in the same evening.
        perform(form_.get(), number("9"));
        apply(played, number("9"));
        QStringList recorded = describe(DyingEvening);
        recorded << QStringLiteral("9");
        QCOMPARE(actionsOfLastEvening(), recorded);

        // Every action of the evening can be taken back, to its start.
        auto* undo = WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1");
        while (played.undo()) {
            QVERIFY(undo->isEnabled());
            perform(form_.get(), Undo);
            QVERIFY(form_->game() == played.game());
        }
        QVERIFY(!undo->isEnabled());

        form_.reset();
        const std::unique_ptr<EveningJournal> journal = lookAtJournal();
        QVERIFY(journal);
        const std::vector<EveningSummary> evenings = journal->list();
        QCOMPARE(evenings.size(), std::size_t{1});
        QCOMPARE(evenings.front().status, EveningStatus::Ended);
    }

    // "Nein": a fresh window; the evening stays in the list, not ended, and
    // the next start asks no more.
    void declinedEveningIsNotOfferedAgain()
    {
        {
            EveningJournal::Opened opened = EveningJournal::open(DataDirectory::defaultFolder());
            QVERIFY(opened.journal);
            const std::int64_t evening = opened.journal->begin(1000);
            for (const Number n : {5, 9, 13}) {
                opened.journal->append(evening, JournalAction::numberPlayed(n));
            }
        }  // released without an end, as by a program that died

        {
            MessageBoxes boxes({{QStringLiteral("ResumeBox"), QStringLiteral("Nein")}});
            QVERIFY(openWindow());
            QCOMPARE(boxes.names(), QStringList{QStringLiteral("ResumeBox")});
            QVERIFY(boxes.seen().front().text.contains(QStringLiteral("(3 Coups, Saldo 1.000 Stücke)")));
        }
        GameSession fresh;
        fresh.startUp();
        QVERIFY(form_->game() == fresh.game());
        QVERIFY(form_->session().coups().empty());
        QVERIFY(!WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1")->isEnabled());
        perform(form_.get(), number("20"));
        form_.reset();

        MessageBoxes boxes;
        QVERIFY(openWindow());
        QCOMPARE(boxes.names(), QStringList());
        const std::unique_ptr<EveningJournal> journal = lookAtJournal();
        QVERIFY(journal);
        const std::vector<EveningSummary> evenings = journal->list();
        QCOMPARE(evenings.size(), std::size_t{3});
        QCOMPARE(evenings[0].status, EveningStatus::Open);
        QCOMPARE(evenings[1].status, EveningStatus::Ended);
        QCOMPARE(evenings[1].figures.coups, std::uint64_t{1});
        QCOMPARE(evenings[2].status, EveningStatus::NotEnded);
        QCOMPARE(evenings[2].figures.coups, std::uint64_t{3});
    }

    // Each accepted action is on disk before the window shows its result
    // (here: before the statistics chart follows it); an entry the game
    // refuses writes nothing, nor does an undo with nothing to take back.
    void eachActionIsOnDiskBeforeItsResultShows()
    {
        MessageBoxes boxes;
        QVERIFY(openWindow());
        WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
        auto* statistics = form_->findChild<StatisticsWindow*>();
        QVERIFY(statistics != nullptr);
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        WindowProbe::child<QLineEdit>(form_.get(), "Edit1")->setFocus();

        // The chart is drawn again for other reasons too (a dialog over it):
        // what counts is each time it shows lines it did not show before.
        auto* chart = WindowProbe::child<QCustomPlot>(statistics, "BalanceChart");
        QList<QStringList> onDiskWhenDrawn;
        QList<QList<QPointF>> drawn;
        const auto look = [&] {
            QList<QList<QPointF>> lines;
            for (int i = 0; i < chart->graphCount(); ++i) {
                lines << WindowProbe::points(chart->graph(i));
            }
            if (lines != drawn) {
                drawn = lines;
                onDiskWhenDrawn << actionsOfLastEvening();
            }
        };
        connect(chart, &QCustomPlot::beforeReplot, this, look);

        perform(form_.get(), Undo);  // nothing to take back yet
        QCOMPARE(actionsOfLastEvening(), QStringList());

        const Step steps[] = {number("1"), number("2"), number("3"), number("4"), number("5"), number("7"),
                              Undo,        Reset,       number("36"), startBalance("1500"), number("0")};
        QStringList expected;
        for (const Step& step : steps) {
            onDiskWhenDrawn.clear();
            perform(form_.get(), step);
            expected << describe(std::span(&step, 1));
            QCOMPARE(actionsOfLastEvening(), expected);
            if (step.kind == JournalAction::Kind::Number) {
                QVERIFY2(!onDiskWhenDrawn.isEmpty(), step.text);
            }
            for (const QStringList& onDisk : onDiskWhenDrawn) {
                QCOMPARE(onDisk, expected);
            }
        }

        for (const char* refused : {"x", "40"}) {
            onDiskWhenDrawn.clear();
            perform(form_.get(), number(refused));
            QCOMPARE(boxes.names().last(), QStringLiteral("ErrorBox"));
            QCOMPARE(actionsOfLastEvening(), expected);
            QCOMPARE(onDiskWhenDrawn, QList<QStringList>());
        }
        QCOMPARE(boxes.names(), QStringList(2, QStringLiteral("ErrorBox")));
    }

    // A folder that cannot be made: one warning, the game goes on; once the
    // folder can be made, one notice, and every action is in the journal.
    void recordingFailsAndComesBack()
    {
        const QString blocker = home_->filePath(QStringLiteral("blocker"));
        {
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        WindowProbe::setDataHome(blocker + QStringLiteral("/data"));  // below a regular file: even root cannot make it

        MessageBoxes boxes;
        QVERIFY(openWindow());
        const Step steps[] = {number("1"), number("2"),          number("3"), Reset, number("4"), number("5"),
                              number("6"), startBalance("+800"), number("7"), Undo};
        for (const Step& step : steps) {
            perform(form_.get(), step);
        }
        QCOMPARE(boxes.names(), QStringList{QStringLiteral("JournalBox")});
        QCOMPARE(boxes.seen().front().icon, QMessageBox::Warning);
        // In German, naming the folder, saying why and what to do; nothing
        // of the system's English.
        const QString folder = PathText::shown(DataDirectory::defaultFolder());
        QCOMPARE(boxes.seen().front().text,
                 QStringLiteral("Der Abend wird nicht aufgezeichnet: Der Ordner „%1“ kann nicht angelegt werden: "
                                "Ein Teil des Pfads ist eine Datei, kein Ordner. Bitte entfernen oder verschieben "
                                "Sie die Datei, die dort im Weg ist. Tavolix spielt weiter und versucht es bei der "
                                "nächsten Eingabe erneut.")
                     .arg(folder));
        QCOMPARE(form_->session().coups().size(), std::size_t{6});
        QCOMPARE(WindowProbe::column(form_.get()).front(), QStringLiteral("6"));

        QVERIFY(QFile::remove(blocker));
        perform(form_.get(), number("8"));
        QCOMPARE(boxes.names(), QStringList({QStringLiteral("JournalBox"), QStringLiteral("JournalBox")}));
        QCOMPARE(boxes.seen().back().icon, QMessageBox::Information);
        QCOMPARE(boxes.seen().back().text, QStringLiteral("Der Abend wird wieder aufgezeichnet; nichts ist verloren."));
        perform(form_.get(), number("9"));
        QCOMPARE(boxes.seen().size(), 2);

        QStringList everything = describe(steps);
        everything << QStringLiteral("8") << QStringLiteral("9");
        QCOMPARE(actionsOfLastEvening(), everything);
        const std::unique_ptr<EveningJournal> journal = lookAtJournal();
        QVERIFY(journal);
        QCOMPARE(journal->list().size(), std::size_t{1});
        QCOMPARE(journal->list().front().info.startBalance, 1000);
    }

    // A file that is no database: the start names the file it was kept as,
    // which is still there as it was, and a new journal records the evening.
    void damagedFileIsKeptAside()
    {
        const std::filesystem::path folder = DataDirectory::defaultFolder();
        std::filesystem::create_directories(folder);
        const QByteArray garbage = QByteArray("no evenings here\n").repeated(300);
        {
            QFile file(folder / EveningJournal::FileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(garbage), garbage.size());
        }

        MessageBoxes boxes;
        QVERIFY(openWindow());
        QCOMPARE(boxes.names(), QStringList{QStringLiteral("JournalBox")});
        QCOMPARE(boxes.seen().front().icon, QMessageBox::Warning);
        const QRegularExpressionMatch kept =
            QRegularExpression(QStringLiteral("„(.*[/\\\\]evenings\\.sqlite3\\.damaged-\\d{8}-\\d{6})“"))
                .match(boxes.seen().front().text);
        QVERIFY2(kept.hasMatch(), qPrintable(boxes.seen().front().text));
        QCOMPARE(QDir(QFileInfo(kept.captured(1)).absolutePath()), QDir(PathText::of(folder)));
        QFile keptFile(kept.captured(1));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), garbage);

        perform(form_.get(), number("5"));
        QCOMPARE(actionsOfLastEvening(), QStringList{QStringLiteral("5")});
        QCOMPARE(boxes.seen().size(), 1);
    }

    // A page of an old evening damaged while an evening is played: "Abende"
    // and a second program starting set nothing aside (the second one says
    // so, in German), and every action of the running evening is in the
    // file everyone sees.
    void damagedFileInUseStaysInPlace()
    {
        const std::filesystem::path folder = DataDirectory::defaultFolder();
        {
            EveningJournal::Opened opened = EveningJournal::open(folder);
            QVERIFY(opened.journal);
            const std::int64_t old = opened.journal->begin(1000);
            for (int i = 0; i < 3000; ++i) {
                opened.journal->append(old, JournalAction::numberPlayed(static_cast<Number>(i % 37)));
            }
            opened.journal->end(old);
        }
        MessageBoxes boxes;
        QVERIFY(openWindow());
        const Step steps[] = {number("1"), number("2"), number("3"), number("4"), number("5"), number("7")};
        for (const Step& step : steps) {
            perform(form_.get(), step);
        }
        {
            // Every page into the file itself first: a newer copy of the
            // damaged page in the write-ahead log would hide the damage.
            sqlite3* db = nullptr;
            const std::string path = Utf8Path::text(folder / EveningJournal::FileName);
            QCOMPARE(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
            const int checkpoint = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_close(db);
            QCOMPARE(checkpoint, SQLITE_OK);
            const QString file = QString::fromUtf8(path);
            QFile bytes(file);
            QVERIFY(bytes.open(QIODevice::ReadWrite));
            const qint64 pages = bytes.size() / 4096;
            QVERIFY(pages > 4);
            // A page in the middle of the old evening's actions, far from
            // the first pages (the schema, the roots of the tables and
            // indexes) and from the last ones, where the running evening's
            // actions go.
            QVERIFY(pages > 12);
            QVERIFY(bytes.seek(pages / 2 * 4096));
            QCOMPARE(bytes.write(QByteArray(4096, '\xa5')), qint64{4096});
        }
        const QDir dir(folder);
        const QStringList before = dir.entryList(QDir::Files, QDir::Name);

        WindowProbe::child<QAction>(form_.get(), "Abende1")->trigger();
        auto* window = WindowProbe::topLevel<EveningsWindow>(QStringLiteral("EveningsWindow"));
        QVERIFY(window != nullptr && window->isVisible());
        const QString status = WindowProbe::child<QLabel>(window, "EveningFolder")->text();
        QVERIFY2(status.contains(QStringLiteral("beschädigt")), qPrintable(status));
        window->close();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), before);

        {
            // A second program starting: SQLite opens the file, so it is
            // checked after the open, and the player told once that check
            // has found the damage. The file is marked for the next start.
            LoneTable second = LoneTable::open();
            EveningResumption::intoTables(second.windows(), second.get());
            QTRY_COMPARE(boxes.names(), QStringList{QStringLiteral("JournalBox")});
        }
        QVERIFY2(boxes.seen().front().text.contains(QStringLiteral("Prüfung nach dem Start")),
                 qPrintable(boxes.seen().front().text));
        QVERIFY2(boxes.seen().front().text.contains(PathText::shown(folder / EveningJournal::FileName)),
                 qPrintable(boxes.seen().front().text));
        // Besides the mark, only the lock of the number the second program
        // played at (the first plays at 1), which the third one takes again.
        QStringList marked = before;
        marked << QString::fromLatin1(JournalCheckMark::DamagedFileName) << QStringLiteral("table-2.lock");
        marked.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), marked);
        {
            // A third one knows it before it opens it, and says so at once.
            LoneTable third = LoneTable::open();
            EveningResumption::intoTables(third.windows(), third.get());
            QCOMPARE(boxes.names(), QStringList({QStringLiteral("JournalBox"), QStringLiteral("JournalBox")}));
            QVERIFY2(boxes.seen().back().text.contains(QStringLiteral("Ein anderes Tavolix zeichnet gerade darin auf")),
                     qPrintable(boxes.seen().back().text));
        }
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), marked);

        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        perform(form_.get(), number("8"));
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), marked);
        QCOMPARE(boxes.names().size(), 2);

        EveningJournal::Opened look = EveningJournal::open(folder);
        QVERIFY(look.journal);
        QVERIFY(look.inUseElsewhere);
        QStringList everything = describe(steps);
        everything << QStringLiteral("8");
        QCOMPARE(describe(look.journal->actions(*look.journal->lastEvening())), everything);
    }

    // Limits in the file that no player can set (from a damaged or foreign
    // file) are ignored with a notice when the evening is resumed: no
    // question about a "win target" of 0 at the first coup.
    void storedLimitsAPlayerCannotSetAreIgnored()
    {
        {
            EveningJournal::Opened opened = EveningJournal::open(DataDirectory::defaultFolder());
            QVERIFY(opened.journal);
            const std::int64_t id = opened.journal->begin(1000);
            opened.journal->append(id, JournalAction::numberPlayed(1));
            opened.journal->setLimits(id, {INT64_MIN, 0, std::nullopt});
        }  // left unfinished, as by a crash
        MessageBoxes boxes;
        QVERIFY(openWindow());
        QCOMPARE(boxes.names(), QStringList({QStringLiteral("ResumeBox"), QStringLiteral("LimitsBox")}));
        QVERIFY2(boxes.seen().back().text.contains(QStringLiteral("keine ganze Zahl von 1 bis 1.000.000.000")),
                 qPrintable(boxes.seen().back().text));
        perform(form_.get(), number("2"));
        QCOMPARE(boxes.names().size(), 2);
        QCOMPARE(form_->session().coups().size(), std::size_t{2});
    }

    // A FIFO (on Windows a folder) in place of the lock file of an
    // unfinished evening: the start neither waits for it nor offers that
    // evening, says why in German, and records a new evening.
    void lockFileThatIsNoRegularFile()
    {
        const std::filesystem::path folder = DataDirectory::defaultFolder();
        std::filesystem::path lock;
        {
            EveningJournal::Opened opened = EveningJournal::open(folder);
            QVERIFY(opened.journal);
            const std::int64_t id = opened.journal->begin(1000);
            opened.journal->append(id, JournalAction::numberPlayed(1));
            lock = EveningLock::pathFor(folder, id);
        }  // left unfinished, as by a crash
        std::filesystem::remove(lock);
        MessageBoxes boxes;
#ifdef _WIN32
        QVERIFY(std::filesystem::create_directory(lock));
        QVERIFY(openWindow());
#else
        QCOMPARE(::mkfifo(lock.c_str(), 0600), 0);
        ::alarm(60);  // a start that waits for the FIFO ends the test program
        QVERIFY(openWindow());
        ::alarm(0);
#endif
        QCOMPARE(boxes.names(), QStringList{QStringLiteral("JournalBox")});
        QCOMPARE(boxes.seen().front().text,
                 QStringLiteral("Ob der letzte Abend beendet wurde, lässt sich nicht prüfen: „%1“ ist keine "
                                "gewöhnliche Datei, Tavolix braucht dort aber eine als Sperrdatei. Bitte entfernen "
                                "Sie sie, solange Tavolix nicht läuft. Tavolix beginnt einen neuen Abend.")
                     .arg(PathText::shown(lock)));
        perform(form_.get(), number("5"));
        QCOMPARE(actionsOfLastEvening(), QStringList{QStringLiteral("5")});
    }

    // Two evenings in "Datei" -> "4. Abende": newest first with their
    // figures, the running one as "läuft"; a permanence file of the
    // finished one; deleting asks, keeps it on "Behalten", and never
    // deletes the running one.
    void eveningsWindowListsSavesAndDeletes()
    {
        {
            MessageBoxes boxes;
            QVERIFY(openWindow());
            for (const Step& step : {number("1"), number("2"), number("3"), number("4"), number("5"), number("7"),
                                     number("3"), number("8"), number("20"), Undo, Reset, number("12")}) {
                perform(form_.get(), step);
            }
            form_.reset();
        }
        MessageBoxes boxes({{QStringLiteral("DeleteQuestion"), QStringLiteral("Behalten")}});
        QVERIFY(openWindow());
        for (const Step& step : {number("1"), number("2"), number("3"), number("4"), number("5"), number("7")}) {
            perform(form_.get(), step);
        }

        WindowProbe::child<QAction>(form_.get(), "Abende1")->trigger();
        auto* window = WindowProbe::topLevel<EveningsWindow>(QStringLiteral("EveningsWindow"));
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        auto* list = WindowProbe::child<QTableView>(window, "EveningList");
        const QAbstractItemModel* model = list->model();
        const auto row = [&](int r) {
            QStringList texts;
            for (int column = 3; column < model->columnCount(); ++column) {
                texts << model->index(r, column).data().toString();
            }
            return texts;
        };
        // End, coups, bets, hits, staked, won, net, final balance.
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(row(0), QStringList({"läuft", "6", "1", "0", "5", "0", "-5", "995"}));
        QCOMPARE(row(1).mid(1), QStringList({"9", "2", "1", "11", "36", "+25", "1.025"}));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(row(1).front()).hasMatch(),
                 qPrintable(row(1).front()));

        // The finished evening as a permanence: the undone number left out,
        // the "Reset" where it was pressed.
        list->selectRow(1);
        const QString saved = home_->filePath(QStringLiteral("abend.txt"));
        QVERIFY(window->exportChosen(saved, EveningsWindow::ExportForm::Permanence));
        std::FILE* file = Utf8Path::open(saved.toStdString(), "rb");
        QVERIFY(file != nullptr);
        PermanenceReader reader(file);
        std::vector<Number> numbers(100);
        numbers.resize(reader.read(numbers));
        std::fclose(file);
        QVERIFY(!reader.badToken());
        const std::vector<Number> expected = {1, 2, 3, 4, 5, 7, 3, 8, PermanenceReader::ResetMark, 12};
        QCOMPARE(numbers, expected);
        // A folder that is not there: said in German.
        const QString nowhere = home_->filePath(QStringLiteral("fehlt/abend.txt"));
        QVERIFY(!window->exportChosen(nowhere, EveningsWindow::ExportForm::Permanence));
        QCOMPARE(boxes.names(), QStringList{QStringLiteral("ErrorBox")});
        QCOMPARE(boxes.seen().back().text, QStringLiteral("„%1“ kann nicht geschrieben werden: Der Ordner „%2“ "
                                                          "existiert nicht.")
                                               .arg(QDir::toNativeSeparators(nowhere),
                                                    QDir::toNativeSeparators(home_->filePath(QStringLiteral("fehlt")))));
#ifdef _WIN32
        // The file open in another program that shares it with nobody
        // (Excel does so): "in use", not "no permission".
        const HANDLE held = ::CreateFileW(Utf8Path::toPath(saved.toStdString()).c_str(), GENERIC_READ, 0, nullptr,
                                          OPEN_EXISTING, 0, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
        const bool savedWhileHeld = window->exportChosen(saved, EveningsWindow::ExportForm::Permanence);
        ::CloseHandle(held);
        QVERIFY(!savedWhileHeld);
        QVERIFY2(boxes.seen().back().text.contains(QStringLiteral("von einem anderen Programm geöffnet")),
                 qPrintable(boxes.seen().back().text));
        boxes.forgetLast();
#endif

        auto* remove = WindowProbe::child<QPushButton>(window, "DeleteEvening");
        QTest::mouseClick(remove, Qt::LeftButton);  // "Behalten"
        QCOMPARE(boxes.names(), QStringList({QStringLiteral("ErrorBox"), QStringLiteral("DeleteQuestion")}));
        QCOMPARE(boxes.seen().back().text.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0),
                 QStringLiteral("9 Coups"));
        QVERIFY(EveningQuestions::deleteText(QDateTime(QDate(2026, 12, 16), QTime(19, 5)), 1)
                    .startsWith(QStringLiteral("Den Abend vom 16.12.2026 um 19:05 (1 Coup) löschen?")));
        QCOMPARE(boxes.seen().back().defaultButton, QStringLiteral("Behalten"));
        QCOMPARE(boxes.seen().back().buttons, QStringList({QStringLiteral("Löschen"), QStringLiteral("Behalten")}));
        QCOMPARE(model->rowCount(), 2);

        boxes.setAnswer(QStringLiteral("DeleteQuestion"), QStringLiteral("Löschen"));
        list->selectRow(0);  // the running evening: said at once, not after the question
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(boxes.names(), QStringList({QStringLiteral("ErrorBox"), QStringLiteral("DeleteQuestion"),
                                             QStringLiteral("ErrorBox")}));
        QCOMPARE(boxes.seen().back().text, QStringLiteral("Dieser Abend läuft noch und kann nicht gelöscht werden."));
        QCOMPARE(model->rowCount(), 2);

        list->selectRow(1);
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(boxes.names().size(), 4);
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(row(0).front(), QStringLiteral("läuft"));
        const std::unique_ptr<EveningJournal> journal = lookAtJournal();
        QVERIFY(journal);
        QCOMPARE(journal->list().size(), std::size_t{1});

        // The open list follows each coup of the table.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        perform(form_.get(), number("3"));
        QVERIFY(window->isVisible());
        const QStringList followed = row(0);
        QCOMPARE(followed.mid(0, 2), QStringList({"läuft", "7"}));
        QCOMPARE(model->rowCount(), 1);
        // The same figures as the list read anew.
        window->reload();
        QCOMPARE(row(0), followed);

        // The window still plays, and the list follows when opened again.
        WindowProbe::child<QPushButton>(window, "CloseEvenings")->click();
        QVERIFY(!window->isVisible());
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        perform(form_.get(), number("3"));
        WindowProbe::child<QAction>(form_.get(), "Abende1")->trigger();
        QCOMPARE(row(0).mid(0, 2), QStringList({"läuft", "8"}));
    }

private:
    // A main window started as the program starts it: the journal opened
    // and any question about the last evening answered before it shows.
    bool openWindow()
    {
        form_ = LoneTable::open();
        EveningResumption::intoTables(form_.windows(), form_.get());
        form_->show();
        return QTest::qWaitForWindowActive(form_.get());
    }

    // Runs this program as the player who dies; what the window showed last.
    QStringList runDyingPlayer()
    {
        const QString snapshotFile = home_->filePath(QStringLiteral("dying-window.txt"));
        QProcess player;
        player.setProcessChannelMode(QProcess::MergedChannels);
        // On the platform this program runs on, however it was chosen.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
        player.setProcessEnvironment(environment);
        player.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(DieArgument), snapshotFile});
        if (!player.waitForFinished(60000) || player.exitStatus() != QProcess::NormalExit
            || player.exitCode() != Died) {
            QTest::qFail(qPrintable(QStringLiteral("the dying player did not play its evening to the end:\n%1")
                                        .arg(QString::fromLocal8Bit(player.readAll()))),
                         __FILE__, __LINE__);
            return {};
        }
        QFile file(snapshotFile);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    }

    std::unique_ptr<QTemporaryDir> home_;
    LoneTable form_;
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    if (argc == 3 && qstrcmp(argv[1], DieArgument) == 0) {
        DyingPlayer player{QString::fromLocal8Bit(argv[2])};
        char* programOnly[] = {argv[0], nullptr};
        return QTest::qExec(&player, 1, programOnly);
    }
    JournalWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JournalWindowTest.moc"
