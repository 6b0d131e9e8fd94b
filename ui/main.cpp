#include <cstdio>

#include <QApplication>

#include "Appearance.h"
#include "TForm1.h"

int main(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without any display Qt would abort with a toolkit message; say plainly
    // what is missing instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("tavolix: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "tools/test runs the tests without one.\n",
                   stderr);
        return 1;
    }
#endif
    QApplication app(argc, argv);
    tavolix::Appearance::applyTo(app);

    tavolix::TForm1 form1;
    form1.show();
    return QApplication::exec();
}
