#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "Appearance.h"
#include "EveningResumption.h"
#include "QtTranslations.h"
#include "QuitSignals.h"
#include "SheetCommand.h"
#include "TForm1.h"
#include "TableWindows.h"
#include "platform/ProgramArguments.h"
#include "platform/RunningMark.h"
#include "platform/Terminal.h"

int main(int argc, char* argv[])
{
    // The version and the options, also without a display; the window takes
    // no other arguments of its own (Qt's, such as -platform, still work).
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            tavolix::Terminal::useParentConsole();
            std::printf("tavolix %s (Vers. %s)\n", TAVOLIX_VERSION, TAVOLIX_TITLE_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            tavolix::Terminal::useParentConsole();
            std::fputs("Usage: tavolix [--help] [--version] [--sheet N|last FILE.pdf]\n"
                       "Opens the window of Tavolix, the assistant for the plein player after the\n"
                       "2/3 law: type each number the wheel shows and press Enter.\n"
                       "\n"
                       "  -h, --help                 print this help and exit\n"
                       "  --version                  print the version and exit\n"
                       "  --sheet N|last FILE.pdf    write the permanence sheet of recorded evening N\n"
                       "                             (or the newest) as a PDF file, without a window\n"
                       "\n"
                       "The evenings are recorded in the data folder; tavolix-sim lists them,\n"
                       "plays them again and plays the system over permanence files.\n",
                       stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
    }
    {
        tavolix::ProgramArguments arguments(argc, argv);
        const char* evening = nullptr;
        const char* pdf = nullptr;
        bool incomplete = false;
        if (tavolix::SheetCommand::wanted(arguments.count(), arguments.values(), evening, pdf, incomplete)) {
            tavolix::Terminal::useParentConsole();
            if (incomplete) {
                std::fputs("tavolix: --sheet needs an evening (a number or last) and a file (see --help)\n", stderr);
                return 2;
            }
#if defined(Q_OS_UNIX)
            // No window is opened: no display is needed either.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
#endif
            QGuiApplication app(argc, argv);
            return tavolix::SheetCommand::run(evening, pdf);
        }
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without any display Qt would abort with a toolkit message; say plainly
    // what is missing instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("tavolix: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "the window needs a desktop (X11 or Wayland).\n",
                   stderr);
        return 1;
    }
#endif
    // The setup program does not replace the files of a running program.
    tavolix::RunningMark::set();
    QApplication app(argc, argv);
    tavolix::Appearance::applyTo(app);
    if (!tavolix::QtTranslations::install(app)) {
        std::fprintf(stderr,
                     "tavolix: Qt's German texts (qtbase_de.qm) are missing from %s; "
                     "its buttons and menus stay English.\n",
                     qPrintable(tavolix::QtTranslations::directory()));
    }

    // The program's icon: the icon theme's, else the one built in. Looking
    // through the icon themes and reading seven pictures takes as long as
    // building the whole table window, so it is done once the event loop
    // runs, just after the first window is on the screen (a question at
    // start has its own loop and gets the icon there). The desktop file name
    // lets a Wayland desktop find the menu entry, and so the icon, for the
    // window.
    QTimer::singleShot(0, &app, [] {
        QIcon builtIn;
        for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
            builtIn.addFile(QStringLiteral(":/tavolix/icons/%1.png").arg(size), QSize(size, size));
        }
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tavolix"), builtIn));
    });
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVOLIX_APP_ID));

    // The end of the desktop session ends the evening as "Beenden" does.
    tavolix::QuitSignals quitSignals;

    // The program ends with its last table, also when the simulation or
    // the list of the evenings is still open.
    tavolix::TableWindows tables;
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&tables, &tavolix::TableWindows::allClosed, &app, &QCoreApplication::quit);
    QObject::connect(&quitSignals, &tavolix::QuitSignals::ending, &tables, &tavolix::TableWindows::endEvenings);

    // After a crash: one question whether to go on with the evenings left
    // unfinished, before any table takes input; each goes on at a table of
    // its own.
    tavolix::EveningResumption::intoTables(tables, tables.open());
    if (tavolix::QuitSignals::arrived()) {
        // Ended during a question at start: the evenings stay as the answers
        // so far left them, as when the session ends in the main loop.
        return 0;
    }
    for (tavolix::TForm1* table : tables.tables()) {
        table->show();
    }
    return QApplication::exec();
}
