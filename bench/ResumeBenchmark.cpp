// SPDX-License-Identifier: GPL-3.0-or-later
// How much longer the window takes to come up when it takes up an evening of
// 10,000 coups that a crash left than when it starts a new one (a benchmark,
// not a test):
//
//   QT_QPA_PLATFORM=offscreen build/bench/tavolix-resume-bench [RUNS] [COUPS]
//
// Each run starts from a copy of a prepared journal in a folder of its own:
// either one whose last evening (COUPS numbers, default 10,000) was not
// ended, or one without any evening. It times the main window from its
// construction through the question whether to go on (answered "Ja")
// until it is shown, exposed and active. Prints the median of RUNS runs
// (default 9) of each and the difference; the goal is at most 100 ms more
// for the evening taken up.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "EveningResumption.h"
#include "QuietSizeHints.h"
#include "ScratchFolder.h"
#include "TForm1.h"
#include "TableWindows.h"
#include "journal/EveningJournal.h"

namespace {

using namespace tavolix;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double GoalMs = 100;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A journal folder holding one evening of `coups` random numbers, begun
// and never ended, as a program that died leaves it; with coups < 0 a
// journal without any evening.
void prepareJournal(const fs::path& folder, int coups)
{
    EveningJournal::Opened opened = EveningJournal::open(folder);
    if (!opened.journal) {
        throw std::runtime_error("cannot open the journal in " + folder.string() + ": " + opened.error);
    }
    if (coups < 0) {
        return;
    }
    const std::int64_t evening = opened.journal->begin(1000);
    std::mt19937 wheel(20261216);
    std::uniform_int_distribution<int> number(0, 36);
    for (int i = 0; i < coups; ++i) {
        opened.journal->append(evening, JournalAction::numberPlayed(number(wheel)));
    }
    // Closing leaves the evening unfinished, as a crash does.
}

// Presses "Ja" in the question whether to go on, as soon as it is open.
void answerYesSoon()
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != QStringLiteral("ResumeBox")) {
            answerYesSoon();  // not open yet
            return;
        }
        box->button(QMessageBox::Yes)->click();
    });
}

struct Started {
    double ms = 0;
    std::size_t coups = 0;
};

// Starts the window on the journal in `data`/tavolix and times it until it
// is exposed and active.
Started startWindow(const fs::path& data, bool expectQuestion)
{
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
    if (expectQuestion) {
        answerYesSoon();
    }
    const Clock::time_point start = Clock::now();
    TableWindows tables;
    TForm1& form = *tables.open();
    EveningResumption::intoTables(tables, &form);
    form.show();
    const QDeadlineTimer deadline(10'000);
    while (!(form.windowHandle() != nullptr && form.windowHandle()->isExposed() && form.isActiveWindow())
           && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QApplication::processEvents();  // the first paint
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (deadline.hasExpired()) {
        throw std::runtime_error("the window was not exposed and active within 10 s");
    }
    return {ms, form.session().coups().size()};
}

void copyJournal(const fs::path& from, const fs::path& data)
{
    fs::create_directories(data / "tavolix");
    fs::copy_file(from / EveningJournal::FileName, data / "tavolix" / EveningJournal::FileName);
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    const int coups = argc > 2 ? std::atoi(argv[2]) : 10'000;
    if (runs < 1 || coups < 1) {
        std::fprintf(stderr, "usage: %s [RUNS >= 1] [COUPS >= 1]\n", argv[0]);
        return 2;
    }

    const fs::path base = tavolix::bench::scratchFolder("resume");
    if (base.empty()) {
        return 1;
    }

    int status = 0;
    tavolix::bench::quietSizeHints();
    try {
        QApplication app(argc, argv);
        const fs::path unfinished = base / "unfinished";
        const fs::path empty = base / "empty";
        const Clock::time_point recording = Clock::now();
        prepareJournal(unfinished, coups);
        prepareJournal(empty, -1);
        std::printf("journal of %d coups recorded in %.1f s\n", coups,
                    std::chrono::duration<double>(Clock::now() - recording).count());

        // One start of each first: fonts, styles and the SQLite library
        // load once per process, and belong to neither.
        std::vector<double> fresh, resumed;
        for (int run = -1; run < runs; ++run) {
            const fs::path freshData = base / ("fresh-" + std::to_string(run + 1));
            const fs::path resumeData = base / ("resume-" + std::to_string(run + 1));
            copyJournal(empty, freshData);
            copyJournal(unfinished, resumeData);
            const Started a = startWindow(freshData, false);
            const Started b = startWindow(resumeData, true);
            if (a.coups != 0 || b.coups != static_cast<std::size_t>(coups)) {
                std::fprintf(stderr, "the windows came up with %zu and %zu coups, not 0 and %d\n", a.coups,
                             b.coups, coups);
                status = 1;
                break;
            }
            if (run >= 0) {
                fresh.push_back(a.ms);
                resumed.push_back(b.ms);
            }
        }
        if (status == 0) {
            const double freshMs = median(fresh);
            const double resumedMs = median(resumed);
            const double difference = resumedMs - freshMs;
            std::printf("start to the window shown (median of %d runs)\n", runs);
            std::printf("  new evening, empty journal:      %8.1f ms\n", freshMs);
            std::printf("  evening of %6d coups taken up: %8.1f ms\n", coups, resumedMs);
            std::printf("  difference:                      %8.1f ms (goal: at most %.0f ms)%s\n", difference, GoalMs,
                        difference <= GoalMs ? "" : "  OVER THE GOAL");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
    return status;
}
