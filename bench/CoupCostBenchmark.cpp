// SPDX-License-Identifier: GPL-3.0-or-later
// What one more coup costs the window at the end of an evening of N coups,
// for N = 300, 10,000 and 200,000 (a benchmark, not a test):
//
//   QT_QPA_PLATFORM=offscreen build/bench/tavolix-coup-cost-bench [COUPS [N ...] [SETTING ...]]
//
// For each N, a journal holding an unfinished evening of N random numbers is
// taken up by a main window as after a crash ("Ja"), and then COUPS more
// numbers (default 200) are typed as a player types them (number, "OK"),
// the windows painting after each: the table's call, the recording into the
// journal, the main window, and in turn
//
//   table        the main window alone,
//   statistics   with the statistics window open on "Verlauf",
//   whole        with the statistics window on "Zahlen" over "ganzer Abend"
//                (its figures come from a thread of its own: the time is
//                the window's),
//   evenings     with the statistics window and the list of the evenings
//                open, which follows the evening played.
//
// (SETTING: one or more of these names, all of them when none is given).
//
// Prints the median time per coup of each on the window's thread, and the
// ratio of the longest evening's to the shortest's; the goal is a coup that
// costs the same at any length: at most 1.5 times. Then the same as the
// window's thread's processor time, which other programs on a busy machine
// move less, and the processor time per coup of all threads (figures computed aside included), and for
// "whole" how long after the last coup the figures stood.
//
// The journal lies in the temporary folder (TMPDIR): on a disk, each coup
// waits for its commit to reach the disk; on a memory file system
// (TMPDIR=/dev/shm) the figures are the program's own work.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sqlite3.h>
#include <sys/resource.h>

#include "EveningResumption.h"
#include "EveningsWindow.h"
#include "FilledJournal.h"
#include "QuietSizeHints.h"
#include "ScratchFolder.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "TableWindows.h"
#include "journal/ActionCode.h"
#include "journal/EveningJournal.h"

namespace {

using namespace tavolix;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double Goal = 1.5;

enum class Setting { Table, Statistics, WholeEvening, Evenings };
constexpr Setting Settings[] = {Setting::Table, Setting::Statistics, Setting::WholeEvening, Setting::Evenings};
const char* const SettingNames[] = {"table", "statistics", "whole", "evenings"};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

using bench::FilledJournal;

// A journal in `folder` holding one unfinished evening of `coups` random
// numbers, as a program that died leaves it.
void prepareJournal(const fs::path& folder, int coups)
{
    sqlite3* db = FilledJournal::open(folder);
    sqlite3_stmt* action = nullptr;
    try {
        const std::int64_t day = 1'700'000'000'000;
        FilledJournal::check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
        FilledJournal::check(sqlite3_exec(db,
                           ("INSERT INTO evenings (id, started_at, start_balance, table_number) VALUES (1, "
                            + std::to_string(day) + ", 1000, 1)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              db, "evening");
        FilledJournal::check(sqlite3_prepare_v2(db, "INSERT INTO actions (evening, seq, code, at) VALUES (1, ?, ?, ?)", -1, &action,
                                 nullptr),
              db, "prepare");
        std::mt19937 wheel(20270105);
        std::uniform_int_distribution<int> number(0, 36);
        for (int c = 0; c < coups; ++c) {
            const std::int64_t at = day + 1000 * (c + 1);
            sqlite3_bind_int64(action, 1, c);
            sqlite3_bind_int64(action, 2, ActionCode::encode(JournalAction::numberPlayed(number(wheel), at)));
            sqlite3_bind_int64(action, 3, at);
            FilledJournal::check(sqlite3_step(action), db, "action");
            sqlite3_reset(action);
        }
        FilledJournal::check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    } catch (...) {
        sqlite3_finalize(action);
        sqlite3_close(db);
        throw;
    }
    sqlite3_finalize(action);
    sqlite3_close(db);
}

void answerYesSoon()
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != QStringLiteral("ResumeBox")) {
            answerYesSoon();
            return;
        }
        box->button(QMessageBox::Yes)->click();
    });
}

// Takes the evening in `data` up in a window, opens what `setting` wants
// and times `typed` more coups; the median in milliseconds.
// The process's processor time so far, all of its threads, in ms.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The processor time of the calling thread so far, in ms.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Cost {
    double ms = 0;     // median time per coup on the window's thread
    double threadMs = 0;  // median processor time per coup of the window's thread
    double cpuMs = 0;  // processor time per coup, all threads
    double standingMs = 0;  // from the last coup until the statistics window's figures were its
};

Cost coupCost(const fs::path& data, int evening, Setting setting, int typed)
{
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    answerYesSoon();
    TableWindows tables;
    TForm1& form = *tables.open();
    EveningResumption::intoTables(tables, &form);
    form.show();
    QApplication::processEvents();
    if (form.session().coups().size() != static_cast<std::size_t>(evening)) {
        throw std::runtime_error("the window took up " + std::to_string(form.session().coups().size())
                                 + " coups, not " + std::to_string(evening));
    }
    if (setting != Setting::Table) {
        form.findChild<QAction*>(QStringLiteral("Statistik1"))->trigger();
        auto* statistics = form.findChild<StatisticsWindow*>();
        if (setting == Setting::WholeEvening) {
            statistics->findChild<QComboBox*>(QStringLiteral("Span"))->setCurrentIndex(3);
            statistics->findChild<QTabWidget*>(QStringLiteral("StatisticsTabs"))->setCurrentIndex(1);
        }
    }
    if (setting == Setting::Evenings) {
        form.findChild<QAction*>(QStringLiteral("Abende1"))->trigger();
        // The list reads its evenings' figures in slices after it is shown.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(3);
        while (Clock::now() < until) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    form.activateWindow();
    QApplication::processEvents();
    auto* entry = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    auto* ok = form.findChild<QPushButton*>(QStringLiteral("Button1"));
    std::mt19937 wheel(7);
    std::uniform_int_distribution<int> number(0, 36);
    StatisticsWindow* statistics = form.findChild<StatisticsWindow*>();
    std::vector<double> ms;
    std::vector<double> threadMs;
    double cpuStart = 0;
    // A few coups first: the first paint of each window belongs to no coup.
    for (int i = -5; i < typed; ++i) {
        if (i == 0) {
            cpuStart = cpuMs();
        }
        const Clock::time_point start = Clock::now();
        const double threadStart = threadCpuMs();
        entry->setText(QString::number(number(wheel)));
        ok->click();
        QApplication::processEvents();  // the windows paint
        if (i >= 0) {
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            threadMs.push_back(threadCpuMs() - threadStart);
        }
    }
    // Figures computed aside belong to the coups too.
    const Clock::time_point last = Clock::now();
    while (statistics != nullptr && !statistics->figuresCurrent()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    const double standing = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
    const double cpu = (cpuMs() - cpuStart) / typed;
    form.close();
    QApplication::processEvents();
    return {median(ms), median(threadMs), cpu, standing};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int typed = argc > 1 ? std::atoi(argv[1]) : 200;
    std::vector<int> evenings;
    std::vector<Setting> settings;
    bool wrong = typed < 1;
    for (int i = 2; i < argc; ++i) {
        const auto named = std::find_if(std::begin(SettingNames), std::end(SettingNames),
                                        [&](const char* name) { return std::strcmp(name, argv[i]) == 0; });
        if (named != std::end(SettingNames)) {
            settings.push_back(Settings[named - std::begin(SettingNames)]);
        } else {
            evenings.push_back(std::atoi(argv[i]));
            wrong = wrong || evenings.back() < 1;
        }
    }
    if (wrong) {
        std::fprintf(stderr, "usage: %s [COUPS >= 1 [N >= 1 ...] [table|statistics|whole|evenings ...]]\n", argv[0]);
        return 2;
    }
    if (evenings.empty()) {
        evenings = {300, 10'000, 200'000};
    }
    if (settings.empty()) {
        settings.assign(std::begin(Settings), std::end(Settings));
    }
    const fs::path base = tavolix::bench::scratchFolder("coup-cost");
    if (base.empty()) {
        return 1;
    }

    int status = 0;
    tavolix::bench::quietSizeHints();
    // Nor that it cannot raise the list of the evenings.
    static QtMessageHandler sizeHints = nullptr;
    sizeHints = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (!message.contains(QStringLiteral("does not support raise()"))) {
            sizeHints(type, context, message);
        }
    });
    try {
        QApplication app(argc, argv);
        std::vector<std::vector<Cost>> figures;
        // A round of the shortest evening first, not counted: fonts,
        // styles and the SQLite library load once per process.
        const int shortest = *std::min_element(evenings.begin(), evenings.end());
        bool warm = false;
        for (std::size_t round = 0; round <= evenings.size(); ++round) {
            const int n = round == 0 ? shortest : evenings[round - 1];
            const std::string name = std::to_string(n) + (warm ? "" : "-warm");
            const fs::path prepared = base / ("evening-" + name);
            prepareJournal(prepared, n);
            std::vector<Cost> row;
            for (const Setting setting : settings) {
                // Each from the journal as prepared: the coups typed before
                // would make the evening longer.
                const fs::path data = base / ("run-" + name + "-" + SettingNames[static_cast<int>(setting)]);
                fs::create_directories(data / "tavolix");
                fs::copy_file(prepared / EveningJournal::FileName, data / "tavolix" / EveningJournal::FileName);
                row.push_back(coupCost(data, n, setting, typed));
            }
            if (warm) {
                figures.push_back(row);
            }
            warm = true;
        }
        const auto table = [&](const char* title, double Cost::*figure, bool goal) {
            std::printf("%s\n", title);
            std::printf("  %9s", "coups");
            for (const Setting setting : settings) {
                std::printf(" %11s", SettingNames[static_cast<int>(setting)]);
            }
            std::printf("\n");
            for (std::size_t e = 0; e < evenings.size(); ++e) {
                std::printf("  %9d", evenings[e]);
                for (const Cost& cost : figures[e]) {
                    std::printf(" %11.3f", cost.*figure);
                }
                std::printf("\n");
            }
            if (goal && evenings.size() > 1) {
                std::printf("  %9s", "ratio");
                bool over = false;
                for (std::size_t s = 0; s < settings.size(); ++s) {
                    const double ratio = figures.back()[s].*figure / (figures.front()[s].*figure);
                    over = over || ratio > Goal;
                    std::printf(" %11.2f", ratio);
                }
                std::printf("   (last to first; goal: at most %.1f)%s\n", Goal, over ? "  OVER THE GOAL" : "");
            }
        };
        table(("time per coup typed at the end of an evening, on the window's thread (median of "
               + std::to_string(typed) + " coups, ms)").c_str(),
              &Cost::ms, true);
        table("processor time of the window's thread per coup (median, ms): its own work, whatever else runs",
              &Cost::threadMs, true);
        table("processor time per coup, all threads, figures computed aside included (mean, ms)", &Cost::cpuMs, true);
        if (std::find(settings.begin(), settings.end(), Setting::WholeEvening) != settings.end()) {
            table("from the last coup until the statistics window's figures were its (ms)", &Cost::standingMs, false);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    return status;
}
