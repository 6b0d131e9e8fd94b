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

namespace {

constexpr const char* Usage =
    "Aufruf: tavolix [--help] [--version] [--sheet N|last DATEI.pdf]\n"
    "Öffnet das Fenster von Tavolix, dem Assistenten für den Plein-Spieler nach dem\n"
    "2/3-Gesetz: jede Zahl, die der Kessel zeigt, eintippen und Enter drücken.\n"
    "\n"
    "  -h, --help                 diese Hilfe zeigen und beenden\n"
    "  --version                  die Version zeigen und beenden\n"
    "  --sheet N|last DATEI.pdf   den Permanenzbogen des aufgezeichneten Abends N\n"
    "                             (oder des neuesten) als PDF-Datei schreiben, ohne Fenster\n"
    "\n"
    "Die Abende werden im Datenordner aufgezeichnet; tavolix-sim listet sie auf,\n"
    "spielt sie noch einmal und spielt das System über Permanenzdateien.\n";

// An argument the window does not know (Qt has taken its own, such as
// -platform, out of the list by then): refused with the usage, as a
// command-line program refuses one, rather than ignored.
int refused(const QString& argument)
{
    tavolix::Terminal::useParentConsole();
    tavolix::Terminal::print(stderr, "tavolix: unbekannte Angabe „%s“\n\n", argument.toUtf8().constData());
    tavolix::Terminal::write(stderr, Usage);
    return 2;
}

}  // namespace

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
            tavolix::Terminal::write(stdout, Usage);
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
                tavolix::Terminal::write(stderr, "tavolix: --sheet braucht einen Abend (eine Nummer oder last) und eine "
                                                 "Datei (siehe --help)\n");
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
        std::fputs("tavolix: keine Anzeige gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); "
                   "das Fenster braucht eine Arbeitsfläche (X11 oder Wayland).\n",
                   stderr);
        return 1;
    }
#endif
    // The setup program does not replace the files of a running program.
    tavolix::RunningMark::set();
    QApplication app(argc, argv);
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1) {
        return refused(arguments.at(1));
    }
    tavolix::Appearance::applyTo(app);
    if (!tavolix::QtTranslations::install(app)) {
        tavolix::Terminal::print(stderr,
                                 "tavolix: Qts deutsche Texte (qtbase_de.qm) fehlen in %s; "
                                 "seine Knöpfe und Menüs bleiben englisch.\n",
                                 tavolix::QtTranslations::directory().toUtf8().constData());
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
