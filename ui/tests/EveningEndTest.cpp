// SPDX-License-Identifier: GPL-3.0-or-later
// The end of an evening whose last actions wait in memory because the disk
// refuses them: one more write when the window closes, and when that fails
// the player chooses to try again, to save the evening as a permanence file
// elsewhere, or to end anyway. Nothing is thrown away without a word. And the
// question at the start after an evening that did not end.

#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "EveningClosing.h"
#include "EveningResumption.h"
#include "LoneTable.h"
#include "ModalDriver.h"
#include "TForm1.h"
#include "WindowProbe.h"
#include "journal/DataDirectory.h"
#include "journal/EveningJournal.h"
#include "platform/Utf8Path.h"

using namespace tavolix;

namespace {

// Answers the message boxes that open while it lives, by object name, with
// the buttons given in turn (an action may run just before the click);
// keeps their texts. Boxes it has no answer for get their default button.
class Answers : public QObject {
public:
    struct Answer {
        QString box;
        QString button;
        std::function<void()> before = {};
    };

    explicit Answers(QList<Answer> answers) : answers_(std::move(answers))
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, &Answers::answer);
        timer_.start();
    }

    QStringList texts;   // of every box seen
    QStringList names;

    bool allGiven() const { return answers_.isEmpty(); }

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        names << box->objectName();
        texts << box->text();
        QAbstractButton* chosen = box->defaultButton();
        if (!answers_.isEmpty() && answers_.front().box == box->objectName()) {
            const Answer next = answers_.takeFirst();
            if (next.before) {
                next.before();
            }
            chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == next.button) {
                    chosen = button;
                }
            }
        }
        if (chosen == nullptr) {
            chosen = box->buttons().value(0);
        }
        QTest::mouseClick(chosen, Qt::LeftButton);
    }

    QList<Answer> answers_;
    QTimer timer_;
};

const QString Unsaved = QStringLiteral("UnsavedBox");
const QString TryAgain = QStringLiteral("Erneut versuchen");
const QString Save = QStringLiteral("Permanenz speichern…");
const QString Anyway = QStringLiteral("Trotzdem beenden");

}  // namespace

class EveningEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WindowProbe::prepareApplication(); }

    // The data folder lies below a regular file, where even root cannot make
    // it: every write of the journal fails until the file is gone.
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>(WindowProbe::scratchTemplate());
        QVERIFY(home_->isValid());
        blocker_ = home_->filePath(QStringLiteral("blocker"));
        QFile file(blocker_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        WindowProbe::setDataHome(blocker_ + QStringLiteral("/data"));
    }

    void cleanup()
    {
        ModalDriver::closeAll();
        form_.reset();
        home_.reset();
    }

    void question_data()
    {
        QTest::addColumn<int>("coups");
        QTest::addColumn<QString>("start");
        QTest::newRow("none") << 0 << QStringLiteral("Der Abend ist nicht vollständig gespeichert: Die letzten "
                                                     "Eingaben sind nur im Speicher");
        QTest::newRow("one") << 1 << QStringLiteral("Der Abend ist nicht vollständig gespeichert: 1 Coup ist nur");
        QTest::newRow("three") << 3 << QStringLiteral("Der Abend ist nicht vollständig gespeichert: 3 Coups sind nur");
        QTest::newRow("thousands") << 1500
                                   << QStringLiteral("Der Abend ist nicht vollständig gespeichert: 1.500 Coups sind");
    }

    // The reason a read of the evening failed is said in German, never in
    // the system's English.
    void unreadableInGerman()
    {
        const JournalError damaged("database disk image is malformed",
                                   {JournalFailure::Operation::Damaged, "/home/j/evenings.sqlite3", 0});
        QCOMPARE(EveningClosing::unreadable(damaged),
                 QStringLiteral("Der Abend kann nicht gelesen werden: Die Datei „%1“ ist beschädigt")
                     .arg(QDir::toNativeSeparators(QStringLiteral("/home/j/evenings.sqlite3"))));
        const QString other = EveningClosing::unreadable(std::runtime_error("out of memory"));
        QVERIFY2(other.startsWith(QStringLiteral("Der Abend kann nicht gelesen werden: Ein unerwarteter Fehler")),
                 qPrintable(other));
    }

    void question()
    {
        QFETCH(int, coups);
        QFETCH(QString, start);
        const QString text = EveningClosing::question(static_cast<std::size_t>(coups), QStringLiteral("kein Platz"));
        QVERIFY2(text.startsWith(start), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(kein Platz)")), qPrintable(text));
    }

    // "Beenden" and the close box alike: asked while the disk refuses, and
    // "Erneut versuchen" once it takes them writes and ends the evening.
    void tryAgainEndsTheEveningOnceTheDiskIsBack_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Beenden") << true;
        QTest::newRow("close box") << false;
    }

    void tryAgainEndsTheEveningOnceTheDiskIsBack()
    {
        QFETCH(bool, byMenu);
        Answers answers({{Unsaved, TryAgain}, {Unsaved, TryAgain, [this] { QFile::remove(blocker_); }}});
        openAndPlay({"1", "2", "3"});
        if (byMenu) {
            ModalDriver::onNext("tavolix::TForm4", [](QWidget* dialog) {
                QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
            });
            WindowProbe::child<QAction>(form_.get(), "Beenden1")->trigger();
        } else {
            form_->close();
        }
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.names, QStringList({QStringLiteral("JournalBox"), Unsaved, Unsaved}));
        QVERIFY2(answers.texts[1].contains(QStringLiteral("3 Coups sind nur im Speicher")), qPrintable(answers.texts[1]));
        QVERIFY(!form_->isVisible());

        EveningJournal::Opened opened =
            EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
        QVERIFY(opened.journal);
        const std::vector<EveningSummary> evenings = opened.journal->list();
        QCOMPARE(evenings.size(), std::size_t{1});
        QCOMPARE(evenings.front().status, EveningStatus::Ended);
        QCOMPARE(evenings.front().figures.coups, std::uint64_t{3});
    }

    // "Permanenz speichern…": the evening, resets included, in the file the
    // player chooses; a dialog cancelled asks again.
    void savePermanenceKeepsTheEveningInAFile()
    {
        const QString path = home_->filePath(QStringLiteral("abend.txt"));
        Answers answers({{Unsaved, Save}, {Unsaved, Save}});
        openAndPlay({"5", "7"});
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);
        WindowProbe::typeAndEnter(QStringLiteral("9"));
        ModalDriver::onNext("QFileDialog", [path](QWidget* dialog) {
            static_cast<QFileDialog*>(dialog)->reject();
            // The second time the file is chosen.
            ModalDriver::onNext("QFileDialog", [path](QWidget* again) {
                // Typed as a player would: the whole path in the name field.
                // (selectFile() hands an absolute path to the dialog's file
                // model, which takes it in later, and an accept() before
                // that saved the file under another folder.)
                auto* files = static_cast<QFileDialog*>(again);
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name != nullptr);
                name->setText(path);
                static_cast<QDialog*>(files)->accept();  // QFileDialog::accept(), which checks the name
            });
        });
        form_->close();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.names, QStringList({QStringLiteral("JournalBox"), Unsaved, Unsaved}));
        QVERIFY(!form_->isVisible());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY2(lines.front().startsWith(QStringLiteral("# Tavolix-Abend")), qPrintable(lines.front()));
        lines.removeFirst();
        QCOMPARE(lines, QStringList({QStringLiteral("5 7"), QStringLiteral("R"), QStringLiteral("9"), QString()}));
    }

    // "Trotzdem beenden" ends at once; one coup is named in the singular.
    void endAnywayEndsAtOnce()
    {
        Answers answers({{Unsaved, Anyway}});
        openAndPlay({"4"});
        form_->close();
        QVERIFY(answers.allGiven());
        QCOMPARE(answers.names, QStringList({QStringLiteral("JournalBox"), Unsaved}));
        QVERIFY2(answers.texts[1].contains(QStringLiteral("1 Coup ist nur im Speicher")), qPrintable(answers.texts[1]));
        QVERIFY(!form_->isVisible());
    }

    // Ended from outside (the window destroyed at the end of the desktop
    // session): no question, and what waits is named on standard error.
    void endedFromOutsideNamesWhatWaits()
    {
        Answers answers({});
        openAndPlay({"4", "9"});
        const QString log = home_->filePath(QStringLiteral("stderr.txt"));
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        QVERIFY(saved >= 0);
        const int file = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(file >= 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        form_.reset();
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        QCOMPARE(answers.names, QStringList(QStringLiteral("JournalBox")));
        QFile written(log);
        QVERIFY(written.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(written.readAll());
        QVERIFY2(text.contains(QStringLiteral("not on disk: 4 9\n")), qPrintable(text));
    }

    // Ended from outside while another program holds the journal's lock:
    // the evening, the coups that wait included, is kept as a permanence
    // file in the data folder, which the next start names once.
    void endedFromOutsideKeepsTheEveningAsAFile()
    {
        QVERIFY(QFile::remove(blocker_));
        // The unfinished evening is not taken up at the next start.
        Answers answers({{QStringLiteral("ResumeBox"), QStringLiteral("Nein")}});
        openAndPlay({"4"});
        const std::filesystem::path folder = DataDirectory::defaultFolder();
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(Utf8Path::text(folder / EveningJournal::FileName).c_str(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        WindowProbe::typeAndEnter(QStringLiteral("9"));
        form_.reset();
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(answers.names, QStringList(QStringLiteral("JournalBox")));

        openAndPlay({});
        const qsizetype named = answers.names.indexOf(QStringLiteral("UnwrittenBox"));
        QVERIFY2(named > 0, qPrintable(answers.names.join(QLatin1Char(' '))));
        const QString text = answers.texts[named];
        const qsizetype open = text.indexOf(QStringLiteral("„")), close = text.indexOf(QStringLiteral("“"));
        QVERIFY2(open > 0 && close > open, qPrintable(text));
        QFile kept(text.mid(open + 1, close - open - 1));
        QVERIFY2(kept.fileName().contains(QStringLiteral("Abend-nicht-aufgezeichnet-")), qPrintable(text));
        QVERIFY2(kept.open(QIODevice::ReadOnly), qPrintable(kept.fileName()));
        QVERIFY(kept.readAll().contains("\n4 9\n"));
        form_.reset();
        openAndPlay({});
        QCOMPARE(answers.names.count(QStringLiteral("UnwrittenBox")), 1);
    }

    // A disk that works: no question, the evening ends.
    void nothingWaitingAsksNothing()
    {
        QVERIFY(QFile::remove(blocker_));
        Answers answers({});
        openAndPlay({"4", "8"});
        form_->close();
        QCOMPARE(answers.names, QStringList());
        QVERIFY(!form_->isVisible());
        EveningJournal::Opened opened =
            EveningJournal::open(DataDirectory::defaultFolder(), EveningJournal::Mode::ReadOnly);
        QVERIFY(opened.journal);
        QCOMPARE(opened.journal->list().front().status, EveningStatus::Ended);
    }

    // The question after a crash counts one coup in the singular.
    void resumeQuestionCountsInTheSingular()
    {
        QVERIFY(QFile::remove(blocker_));
        {
            EveningJournal::Opened opened = EveningJournal::open(DataDirectory::defaultFolder());
            QVERIFY(opened.journal);
            const std::int64_t evening = opened.journal->begin(1000);
            opened.journal->append(evening, JournalAction::numberPlayed(17));
        }  // closed without an end, as by a crash
        Answers answers({{QStringLiteral("ResumeBox"), QStringLiteral("Nein")}});
        openAndPlay({});
        QCOMPARE(answers.texts, QStringList(QStringLiteral(
                                    "Der letzte Abend wurde nicht beendet (1 Coup, Saldo 1.000 Stücke). Fortsetzen?")));
    }

private:
    void openAndPlay(std::initializer_list<const char*> numbers)
    {
        form_ = LoneTable::open();
        EveningResumption::intoTables(form_.windows(), form_.get());
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        for (const char* n : numbers) {
            WindowProbe::typeAndEnter(QString::fromLatin1(n));
        }
        QCOMPARE(form_->session().coups().size(), numbers.size());
    }

    std::unique_ptr<QTemporaryDir> home_;
    QString blocker_;
    LoneTable form_;
};

QTEST_MAIN(EveningEndTest)
#include "EveningEndTest.moc"
