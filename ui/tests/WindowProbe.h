#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "journal/EveningJournal.h"

class QTemporaryDir;

class QCustomPlot;
class QCPGraph;
class QLabel;

namespace tavolix {

class LoneTable;

// Looks at the windows the way the tests need it: widgets by their names,
// what the labels show, and the keyboard as the player uses it.
class WindowProbe {
public:
    // The application set up as the program sets it up (look, fonts), kept
    // running when a test closes its last window.
    static void prepareApplication();
    // A fresh temporary folder whose name has a space and umlauts, as a
    // player's user folder may ("… Jürgen Müller-…").
    static QString scratchTemplate();
    // Where the evenings of this test program and of the programs it starts
    // go: `folder` stands for $XDG_DATA_HOME on Linux and for %LOCALAPPDATA%
    // on Windows.
    static void setDataHome(const QString& folder);
    // Where its settings go: an INI file in `folder` on both systems (the
    // program's own are in $XDG_CONFIG_HOME or in Windows' registry).
    static void setConfigHome(const QString& folder);
    // Points the data and configuration folders into `home` and opens the
    // journal of its data folder, `folder`; null, with the reason in
    // `error`, when it cannot be opened.
    static std::unique_ptr<EveningJournal> journalIn(const QTemporaryDir& home, std::filesystem::path& folder,
                                                     std::string& error);
    // A fresh main window, shown and active, the only table of its
    // program; empty when it never became active.
    static LoneTable openMainWindow();
    // Closes whatever modal window is still open, then the main window.
    static void closeMainWindow(LoneTable& form);

    // The descendant of `root` named `name`; aborts the test program when
    // there is none (a missing widget is a broken window, not a finding).
    template <class T>
    static T* child(const QObject* root, const QString& name)
    {
        T* found = root->findChild<T*>(name);
        if (!found) {
            missing(name);
        }
        return found;
    }
    // The window named `name` among those without a parent, as the windows
    // all tables share (the simulation, the list of the evenings); null
    // when there is none.
    template <class T>
    static T* topLevel(const QString& name)
    {
        return qobject_cast<T*>(topLevelWidget(name));
    }

    static QString text(const QObject* root, const QString& labelName);
    static QColor textColour(const QWidget* widget);

    // The texts of the permanence column, top to bottom.
    static QStringList column(const QObject* form);
    // The numbers visible on the board, ascending.
    static QList<int> marked(const QObject* form);

    // Every label of the window with its text, visibility and colour, and the
    // entry field's text: two equal snapshots mean nothing visible changed.
    static QStringList snapshot(const QWidget* form);

    // Types `text` into the widget that has the focus and presses Enter.
    static void typeAndEnter(const QString& text);

    // Sends a left click at `pos` of `widget` to whatever widget is there,
    // as the window system would.
    static void clickAt(QWidget* widget, const QPoint& pos);

    // The numbers written beside an axis of a chart as the player reads them:
    // the axis at the plot's left edge ('y') or below it ('x'), from the
    // lowest up, without the thousands dots.
    static QList<qint64> axisLabels(QCustomPlot* plot, char axis);
    // The points of a chart's line, in order.
    static QList<QPointF> points(const QCPGraph* graph);
    // Such numbers for a test's message: "0, 1, 2".
    static QByteArray listed(const QList<qint64>& numbers);

private:
    [[noreturn]] static void missing(const QString& name);
    static QWidget* topLevelWidget(const QString& name);
};

}  // namespace tavolix
