// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program does to show a main window: a menu bar with
// one menu and a label. bench/startup.sh times its start against Tavolix's.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal Qt window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&Datei"));
    file->addAction(QStringLiteral("&Beenden"), &app, &QApplication::quit);
    window.setCentralWidget(new QLabel(QStringLiteral("Ein Fenster"), &window));
    window.resize(400, 300);
    window.show();
    return app.exec();
}
