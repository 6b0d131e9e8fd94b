// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of a coup at the table with the statistics window open, early in
// the evening and after a long one: plays 10,000 coups through the main
// window as a player would (number, "OK"), lets the windows paint after each,
// and prints the mean time per coup around coup 100 and around coup 10,000.
// The two should be of the same order: the chart follows the evening point
// by point instead of being drawn anew. With TABLES tables open, each with
// its statistics window, the coups go to the tables in turn (each table
// gets COUPS of them) and the times are those of the coups of the first.
//
// The statistics window of the first table shows its pages in turn, one
// more each coup, with the figures of SPAN (37, 74, 111 or all, default
// 37). Those of a whole evening longer than the window computes at once
// come from its worker thread: the time per coup is then the window's, and
// the benchmark also prints how long after the last coup its figures stood.
//
// Usage: QT_QPA_PLATFORM=offscreen tavolix-statistics-bench [COUPS [TABLES [SPAN]]]

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "StatisticsWindow.h"
#include "TForm1.h"
#include "TableWindows.h"

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The main window records its evening and reads its settings: both go
    // to a folder of the benchmark's own, never to the player's.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    const int coups = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (coups < 200) {
        std::fprintf(stderr, "usage: %s [COUPS >= 200]\n", argv[0]);
        return 2;
    }

    const int tableCount = argc > 2 ? std::atoi(argv[2]) : 1;
    const QString spanName = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("37");
    const QStringList spans{QStringLiteral("37"), QStringLiteral("74"), QStringLiteral("111"), QStringLiteral("all")};
    if (tableCount < 1 || tableCount > 9 || !spans.contains(spanName)) {
        std::fprintf(stderr, "usage: %s [COUPS >= 200 [TABLES 1 to 9 [SPAN 37|74|111|all]]]\n", argv[0]);
        return 2;
    }
    tavolix::TableWindows windows;
    struct Seat {
        QLineEdit* entry;
        QPushButton* ok;
    };
    std::vector<Seat> seats;
    tavolix::StatisticsWindow* statistics = nullptr;  // the first table's
    for (int t = 0; t < tableCount; ++t) {
        tavolix::TForm1* form = windows.open();
        form->show();
        QApplication::processEvents();
        form->findChild<QAction*>(QStringLiteral("Statistik1"))->trigger();
        QApplication::processEvents();
        if (t == 0) {
            statistics = form->findChild<tavolix::StatisticsWindow*>();
        }
        seats.push_back({form->findChild<QLineEdit*>(QStringLiteral("Edit1")),
                         form->findChild<QPushButton*>(QStringLiteral("Button1"))});
    }
    auto* pages = statistics->findChild<QTabWidget*>(QStringLiteral("StatisticsTabs"));
    statistics->findChild<QComboBox*>(QStringLiteral("Span"))->setCurrentIndex(static_cast<int>(spans.indexOf(spanName)));
    std::mt19937 wheel(20261216);
    std::uniform_int_distribution<int> number(0, 36);
    std::vector<double> seconds(static_cast<std::size_t>(coups));
    for (int i = 0; i < coups; ++i) {
        for (std::size_t t = 0; t < seats.size(); ++t) {
            const auto start = std::chrono::steady_clock::now();
            if (t == 0) {
                pages->setCurrentIndex(i % pages->count());
            }
            seats[t].entry->setText(QString::number(number(wheel)));
            seats[t].ok->click();
            QApplication::processEvents();  // the windows paint
            if (t == 0) {
                seconds[static_cast<std::size_t>(i)] =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            }
        }
    }
    // The mean over the 50 coups up to coup n.
    const auto around = [&](int n) {
        double sum = 0;
        for (int i = n - 50; i < n; ++i) {
            sum += seconds[static_cast<std::size_t>(i)];
        }
        return sum / 50 * 1e3;
    };
    const double early = around(100);
    const double late = around(coups);
    std::printf("time per coup with the statistics window open, %d table%s (mean of 50 coups)\n", tableCount,
                tableCount == 1 ? "" : "s with theirs");
    std::printf("  at coup %6d: %.3f ms\n", 100, early);
    std::printf("  at coup %6d: %.3f ms\n", coups, late);
    std::printf("  ratio: %.2f\n", late / early);
    // How long the figures of the last coup take to stand, when they are
    // computed aside.
    const auto start = std::chrono::steady_clock::now();
    while (!statistics->figuresCurrent()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    std::printf("figures of span %s stood %.1f ms after the last coup\n", qPrintable(spanName),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1e3);
    return 0;
}
