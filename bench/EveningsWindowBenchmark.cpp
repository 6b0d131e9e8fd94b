// SPDX-License-Identifier: GPL-3.0-or-later
// How long the list of the evenings holds up the window's thread with a
// journal of many years (a benchmark, not a test):
//
//   QT_QPA_PLATFORM=offscreen build/bench/tavolix-evenings-bench [EVENINGS] [COUPS]
//
// Writes a journal of EVENINGS ended evenings (default 10,000) of COUPS
// numbers each (default 300), opens a table on it and then, one after the
// other: opens the list ("Abende"), closes and opens it again, continues an
// evening from it ("Fortsetzen"), deletes another ("Löschen…", the question
// answered "Löschen"), plays a coup at the table while the list is open,
// continues one more evening (at a new table, as this one has a coup now)
// and opens a new table ("Neuer Tisch"). For each it prints the longest
// time the window's event loop did not come round
// (the longest gap between two runs of a 0 ms timer, which also runs in
// the question's own loop), and the whole time until it was done. The goal
// is under 50 ms for each gap. Each figure is printed as soon as it is
// measured, so that a run stopped from outside still shows the ones before.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "EveningsWindow.h"
#include "FilledJournal.h"
#include "QuietSizeHints.h"
#include "TForm1.h"
#include "TableWindows.h"
#include "journal/ActionCode.h"
#include "journal/EveningJournal.h"

namespace {

using namespace tavolix;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double GoalMs = 50;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using bench::FilledJournal;

// The journal in `folder` with `evenings` evenings of `coups` coups each.
void writeJournal(const fs::path& folder, long evenings, long coups)
{
    sqlite3* db = FilledJournal::open(folder);
    sqlite3_stmt* evening = nullptr;
    sqlite3_stmt* action = nullptr;
    try {
        FilledJournal::check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        FilledJournal::check(sqlite3_prepare_v2(db,
                                 "INSERT INTO evenings (id, started_at, ended_at, start_balance, table_number) "
                                 "VALUES (?, ?, ?, 1000, 1)",
                                 -1, &evening, nullptr),
              db, "prepare");
        FilledJournal::check(sqlite3_prepare_v2(db, "INSERT INTO actions (evening, seq, code, at) VALUES (?, ?, ?, ?)", -1, &action,
                                 nullptr),
              db, "prepare");
        std::uint32_t x = 12345;
        std::int64_t day = 1'500'000'000'000;
        for (long e = 1; e <= evenings; ++e, day += 86'400'000) {
            sqlite3_bind_int64(evening, 1, e);
            sqlite3_bind_int64(evening, 2, day);
            sqlite3_bind_int64(evening, 3, day + 1000 * (coups + 1));
            FilledJournal::check(sqlite3_step(evening), db, "evening");
            sqlite3_reset(evening);
            for (long c = 0; c < coups; ++c) {
                x = x * 1103515245u + 12345u;
                const std::int64_t at = day + 1000 * (c + 1);
                sqlite3_bind_int64(action, 1, e);
                sqlite3_bind_int64(action, 2, c);
                sqlite3_bind_int64(
                    action, 3, ActionCode::encode(JournalAction::numberPlayed(static_cast<Number>((x >> 16) % 37), at)));
                sqlite3_bind_int64(action, 4, at);
                FilledJournal::check(sqlite3_step(action), db, "action");
                sqlite3_reset(action);
            }
        }
        FilledJournal::check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    } catch (...) {
        sqlite3_finalize(evening);
        sqlite3_finalize(action);
        sqlite3_close(db);
        throw;
    }
    sqlite3_finalize(evening);
    sqlite3_finalize(action);
    sqlite3_close(db);
}

// The longest time between two runs of a 0 ms timer on this thread: how
// long the event loop (or a nested one) was held up at most.
class LoopGaps {
public:
    LoopGaps()
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            longest_ = std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
            last_ = now;
        });
        timer_.start();
    }
    void restart()
    {
        longest_ = 0;
        last_ = Clock::now();
    }
    double longest() const { return longest_; }

private:
    QTimer timer_;
    Clock::time_point last_ = Clock::now();
    double longest_ = 0;
};

// Runs the event loop for a while, as a player would wait.
void settle(int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Starts `act` from the event loop, runs it until `done`, then a little
// longer for the paints it caused; prints the longest gap.
void measure(LoopGaps& gaps, const char* name, const std::function<void()>& act, const std::function<bool()>& done)
{
    settle(200);
    gaps.restart();
    const Clock::time_point start = Clock::now();
    QTimer::singleShot(0, act);
    const QDeadlineTimer deadline(std::chrono::minutes(30));
    while (!done() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double total = msSince(start);
    settle(300);
    if (deadline.hasExpired()) {
        throw std::runtime_error(std::string(name) + ": not done within 30 minutes");
    }
    std::printf("  %-34s longest block %9.1f ms   done after %9.1f ms%s\n", name, gaps.longest(), total,
                gaps.longest() < GoalMs ? "" : "  OVER THE GOAL");
    std::fflush(stdout);
}

QAbstractItemView* listView()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("EveningsWindow")) {
            return window->findChild<QAbstractItemView*>(QStringLiteral("EveningList"));
        }
    }
    return nullptr;
}

void choose(QAbstractItemView* view, int row)
{
    const QModelIndex index = view->model()->index(row, 0);
    view->selectionModel()->setCurrentIndex(index,
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// An ended evening in the middle of the list (the end column shows a time,
// not "läuft").
int endedRowNear(QAbstractItemView* view, int row)
{
    const QAbstractItemModel* model = view->model();
    for (; row < model->rowCount(); ++row) {
        if (!model->index(row, 3).data().toString().startsWith(QStringLiteral("läuft"))) {
            return row;
        }
    }
    throw std::runtime_error("no ended evening in the list");
}

// Clicks "Löschen" in the question before an evening is deleted, once it
// is open.
void answerDeleteSoon()
{
    QTimer::singleShot(1, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != QStringLiteral("DeleteQuestion")) {
            answerDeleteSoon();
            return;
        }
        box->button(QMessageBox::Yes)->click();
    });
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const long evenings = argc > 1 ? std::atol(argv[1]) : 10'000;
    const long coups = argc > 2 ? std::atol(argv[2]) : 300;
    if (evenings < 10 || coups < 1) {
        std::fprintf(stderr, "usage: %s [EVENINGS >= 10] [COUPS >= 1]\n", argv[0]);
        return 2;
    }
    tavolix::bench::quietSizeHints();
    QApplication app(argc, argv);
    // Nothing of the player's: the evenings and the settings go to a
    // scratch folder.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const fs::path base = scratch.path().toStdString();
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((base / "data").string()));
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((base / "config").string()));

    int status = 0;
    try {
        const Clock::time_point writing = Clock::now();
        writeJournal(base / "data" / "tavolix", evenings, coups);
        std::printf("journal of %ld evenings of %ld coups written in %.1f s\n", evenings, coups,
                    msSince(writing) / 1000);

        TableWindows tables;
        TForm1& form = *tables.open();
        form.show();
        const QDeadlineTimer shown(60'000);
        while (!(form.windowHandle() != nullptr && form.windowHandle()->isExposed()) && !shown.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        LoopGaps gaps;
        std::printf("on the window's thread, after the table's first paint:\n");

        measure(
            gaps, "open the list (\"Abende\")",
            [&] { form.findChild<QAction*>(QStringLiteral("Abende1"))->trigger(); },
            [] {
                QAbstractItemView* view = listView();
                return view != nullptr && view->window()->windowHandle() != nullptr
                       && view->window()->windowHandle()->isExposed() && view->model()->rowCount() > 0;
            });
        QAbstractItemView* view = listView();
        // The table's own evening, begun when it was shown, is one more.
        if (view == nullptr || view->model()->rowCount() < evenings) {
            throw std::runtime_error("the list does not show every evening");
        }
        view->window()->close();
        settle(100);
        measure(
            gaps, "open it again",
            [&] { form.findChild<QAction*>(QStringLiteral("Abende1"))->trigger(); },
            [&] { return view->window()->windowHandle()->isExposed() && view->isVisible(); });

        choose(view, endedRowNear(view, static_cast<int>(evenings / 3)));
        measure(
            gaps, "continue an evening (\"Fortsetzen\")",
            [&] { view->window()->findChild<QPushButton*>(QStringLiteral("ContinueEvening"))->click(); },
            [&] { return form.session().coups().size() == static_cast<std::size_t>(coups); });

        const int rowsBefore = view->model()->rowCount();
        choose(view, endedRowNear(view, static_cast<int>(evenings / 2)));
        measure(
            gaps, "delete an evening (\"Löschen…\")",
            [&] {
                answerDeleteSoon();
                view->window()->findChild<QPushButton*>(QStringLiteral("DeleteEvening"))->click();
            },
            [&] { return view->model()->rowCount() == rowsBefore - 1; });

        measure(
            gaps, "a coup at the table, list open",
            [&] {
                form.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("17"));
                form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            },
            [&] { return form.session().coups().size() == static_cast<std::size_t>(coups) + 1; });

        // The table has coups now: the next evening continued goes on at a
        // table of its own, and a new table is one more. Neither opens the
        // journal again.
        const auto shownTables = [&](std::size_t count) {
            const std::vector<TForm1*> open = tables.tables();
            return open.size() == count && open.back()->windowHandle() != nullptr
                   && open.back()->windowHandle()->isExposed();
        };
        choose(view, endedRowNear(view, static_cast<int>(evenings * 2 / 3)));
        measure(
            gaps, "continue another (a new table)",
            [&] { view->window()->findChild<QPushButton*>(QStringLiteral("ContinueEvening"))->click(); },
            [&] { return shownTables(2); });
        measure(
            gaps, "a new table (\"Neuer Tisch\")",
            [&] { form.findChild<QAction*>(QStringLiteral("NeuerTisch1"))->trigger(); },
            [&] { return shownTables(3); });
        std::printf("goal: each under %.0f ms\n", GoalMs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    return status;
}
