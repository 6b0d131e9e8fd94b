// SPDX-License-Identifier: GPL-3.0-or-later
// The windows on a laptop's screen at 150 %: 1920 × 1080 pixels, 1280 × 720
// for the program (CTest starts it so). Every window fits the screen and
// leaves the tables' entry rows and balances in sight; with two tables each
// table's questions stand beside it, not over the other table.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "LimitQuestion.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SimulationWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"

using namespace tavolix;

namespace {

QByteArray shown(const QRect& r)
{
    return QByteArray::number(r.x()) + ',' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width()) + 'x' +
           QByteArray::number(r.height());
}

// What is wrong with where `window` stands: off the screen, or over an entry
// row or a balance of one of `tables`; empty when nothing is.
QByteArray misfit(const QWidget* window, const std::vector<TForm1*>& tables)
{
    const QRect frame = window->frameGeometry();
    const QByteArray what = window->objectName().toUtf8() + " at " + shown(frame);
    const QRect available = window->screen()->availableGeometry();
    if (!available.contains(frame)) {
        return what + " leaves the screen " + shown(available);
    }
    for (const TForm1* table : tables) {
        for (const QRect& kept : table->keptInSight()) {
            if (kept.intersects(frame)) {
                return what + " covers " + shown(kept) + " of table " + QByteArray::number(table->number());
            }
        }
    }
    return {};
}

// Types `text` into the entry field of `table` and confirms it.
void enter(TForm1* table, const QString& text)
{
    auto* edit = WindowProbe::child<QLineEdit>(table, "Edit1");
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

class ScreenFitTest : public MainWindowFixture {
    Q_OBJECT

private:
    // The screen CTest gives the program; a test on another proves nothing.
    bool onTheLaptop()
    {
        const QRect available = form_->screen()->availableGeometry();
        if (available != QRect(0, 0, 1280, 720) || !qFuzzyCompare(form_->devicePixelRatioF(), 1.5)) {
            QTest::qFail(qPrintable("not the screen of a laptop at 150 %: " + shown(available) + " at " +
                                    QByteArray::number(form_->devicePixelRatioF())),
                         __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    std::vector<TForm1*> tables() const { return form_.windows().tables(); }

    // The modal window of class `className` that `open` shows is on the
    // screen, clear of every entry row and balance and of `avoided`; then
    // closed.
    void checkModal(const char* className, const std::function<void()>& open, const QRect& avoided = {})
    {
        bool seen = false;
        ModalDriver::onNext(className, [&](QWidget* dialog) {
            seen = true;
            const QByteArray wrong = misfit(dialog, tables());
            QVERIFY2(wrong.isEmpty(), wrong.constData());
            QVERIFY2(!dialog->frameGeometry().intersects(avoided),
                     (dialog->objectName().toUtf8() + " at " + shown(dialog->frameGeometry()) + " over " + shown(avoided))
                         .constData());
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                dialog->close();
            }
        });
        open();
        QVERIFY2(seen, className);
    }

private Q_SLOTS:
    // The windows beside the table lie on the screen, none over the table;
    // its dialogs and messages leave its entry row and balance in sight.
    void everyWindowFits()
    {
        QVERIFY(onTheLaptop());
        for (const char* item : {"Statistik1", "Simulation1", "Abende1"}) {
            WindowProbe::child<QAction>(form_.get(), item)->trigger();
        }
        const QWidget* beside[] = {form_->findChild<QWidget*>(QStringLiteral("StatisticsWindow")),
                                   WindowProbe::topLevel<QWidget>(QStringLiteral("SimulationWindow")),
                                   WindowProbe::topLevel<QWidget>(QStringLiteral("EveningsWindow"))};
        for (const QWidget* window : beside) {
            QVERIFY(window != nullptr && window->isVisible());
            const QByteArray wrong = misfit(window, tables());
            QVERIFY2(wrong.isEmpty(), wrong.constData());
            QVERIFY2(!window->frameGeometry().intersects(form_->frameGeometry()),
                     (window->objectName().toUtf8() + " over the table at " + shown(window->frameGeometry())).constData());
        }
        for (const char* item : {"Anfangssaldoeingeben1", "Limits1", "Beenden1"}) {
            checkModal("QDialog", [&] { WindowProbe::child<QAction>(form_.get(), item)->trigger(); });
        }
        checkModal("QDialog", [&] { WindowProbe::child<QAction>(form_.get(), "Info1")->trigger(); });
        checkModal("QMessageBox", [&] { enter(form_.get(), QStringLiteral("x")); });
    }

    // Warnings of long file names wrap in the simulation window, which
    // fits beside the table: every line whole in the width it is given.
    void simulationWrapsLongWarnings()
    {
        QVERIFY(onTheLaptop());
        WindowProbe::child<QAction>(form_.get(), "Simulation1")->trigger();
        auto* simulation = WindowProbe::topLevel<SimulationWindow>(QStringLiteral("SimulationWindow"));
        QVERIFY(simulation != nullptr);
        QTemporaryDir folder(WindowProbe::scratchTemplate());
        QStringList files;
        for (const char* name : {"Spielbank Wiesbaden Tisch 5 vom neunzehnten April 2024.txt",
                                 "permanenz_wiesbaden_tisch_6_april_2024_abends_kopiert.txt"}) {
            QByteArray numbers;
            for (int i = 0; i < 400; ++i) {
                numbers += QByteArray::number((i * 11 + i / 37) % 37) + '\n';
            }
            // Twelve numbers again right after themselves: a warning.
            for (int i = 188; i < 200; ++i) {
                numbers += QByteArray::number((i * 11 + i / 37) % 37) + '\n';
            }
            QFile file(folder.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(numbers) == numbers.size());
            files << file.fileName();
        }
        const auto oldestFirst = [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); };
        ModalDriver::onNext("QMessageBox", [&](QWidget* box) {
            oldestFirst(box);
            ModalDriver::onNext("QMessageBox", oldestFirst, 60);
        }, 60);
        simulation->setFiles(files);
        QTRY_VERIFY_WITH_TIMEOUT(!simulation->choosingFiles(), 60'000);
        QCoreApplication::processEvents();

        const QByteArray wrong = misfit(simulation, tables());
        QVERIFY2(wrong.isEmpty(), wrong.constData());
        QVERIFY(!simulation->frameGeometry().intersects(form_->frameGeometry()));
        const QWidget* viewport = WindowProbe::child<QScrollArea>(simulation, "SimulationScroll")->viewport();
        for (const char* name : {"FileWarnings", "FileList"}) {
            auto* label = WindowProbe::child<QLabel>(simulation, name);
            QVERIFY(label->isVisible());
            QVERIFY(label->text().contains(QStringLiteral("april"), Qt::CaseInsensitive));
            const QRect wrapped = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 100'000),
                                                                     Qt::TextWordWrap, label->text());
            const QByteArray where = QByteArray(name) + ": " + shown(wrapped) + " in " + shown(label->geometry());
            QVERIFY2(wrapped.width() <= label->width() && wrapped.height() <= label->height(), where.constData());
            QVERIFY2(label->mapTo(viewport, QPoint(label->width(), 0)).x() <= viewport->width(), where.constData());
        }
    }

    // Two tables side by side: the questions and messages of the second
    // stand beside it and never over the first, also when the second
    // stands left of the first.
    void questionsStandBesideTheirTable()
    {
        QVERIFY(onTheLaptop());
        WindowProbe::child<QAction>(form_.get(), "NeuerTisch1")->trigger();
        QCOMPARE(tables().size(), std::size_t{2});
        TForm1* second = tables()[1];
        QVERIFY(QTest::qWaitForWindowExposed(second));
        for (const bool leftOfTheFirst : {false, true}) {
            if (leftOfTheFirst) {
                second->move(form_->x() - 8 - second->frameGeometry().width(), form_->y());
            }
            QVERIFY(!second->frameGeometry().intersects(form_->frameGeometry()));
            checkModal("QDialog", [&] { WindowProbe::child<QAction>(second, "Anfangssaldoeingeben1")->trigger(); },
                       form_->frameGeometry());
            checkModal("QMessageBox", [&] { enter(second, QStringLiteral("x")); }, form_->frameGeometry());
            checkModal("QDialog", [&] { WindowProbe::child<QAction>(second, "Info1")->trigger(); },
                       form_->frameGeometry());
        }

        // The question at the coup that reaches a limit, which never takes
        // the keyboard.
        EveningLimits limits;
        limits.coupLimit = 1;
        second->table().setLimits(limits);
        enter(second, QStringLiteral("17"));
        auto* question = second->findChild<LimitQuestion*>();
        QVERIFY(question != nullptr);
        QTRY_VERIFY(question->isVisible());
        const QByteArray wrong = misfit(question, tables());
        QVERIFY2(wrong.isEmpty(), wrong.constData());
        QVERIFY2(!question->frameGeometry().intersects(form_->frameGeometry()), shown(question->frameGeometry()));
        question->hide();
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
