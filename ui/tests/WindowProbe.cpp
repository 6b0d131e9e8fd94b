/*
 * Helpers for driving the program's main window in tests and reading back what it shows. Setup
 * points data and settings at scratch folders through process-wide environment variables and
 * QSettings paths, so it has to run before a journal or window is opened. After that a test opens
 * the form, sends keys and clicks to it, and reads labels, colours and plots as plain values that
 * are easy to compare.
 */
#include "WindowProbe.h"


#include "CustomPlot.h"
#include <QGraphicsTextItem>

#include <algorithm>

#include "Appearance.h"
#include "LoneTable.h"
#include "ModalDriver.h"
#include "QtTranslations.h"
#include "TForm1.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace tavolix {

void WindowProbe::prepareApplication()
{
    // The evenings and settings of a test go to a folder of its own, never
    // to the player's.
    static QTemporaryDir home(scratchTemplate());
    // The folder is static, so it outlives every test and is removed only when the process ends.
    setDataHome(home.filePath(QStringLiteral("data")));
    setConfigHome(home.filePath(QStringLiteral("config")));
    Appearance::applyTo(*qApp);
    QtTranslations::install(*qApp);
    // Tests open and close windows repeatedly, and closing the last one must not end the
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Redirects the whole process to the given folder, and the redirection stays after the return. The
// journal's files lie below home, so home must outlive the journal. The outcome of opening is
// handed back through error.
std::unique_ptr<EveningJournal> WindowProbe::journalIn(const QTemporaryDir& home, std::filesystem::path& folder,
                                                      std::string& error)
{
    setDataHome(home.filePath(QStringLiteral("data")));
    setConfigHome(home.filePath(QStringLiteral("config")));
    folder = QFileInfo(home.filePath(QStringLiteral("data/tavolix"))).filesystemFilePath();
    EveningJournal::Opened opened = EveningJournal::open(folder);
    error = opened.error;
    return std::move(opened.journal);
}

QString WindowProbe::scratchTemplate()
{
    // QTemporaryDir replaces the X's with a unique suffix. The space and non-ASCII letters carry
    // over into every path below the folder.
    return QDir::tempPath() + QStringLiteral("/tavolix Jürgen Müller-XXXXXX");
}

void WindowProbe::setDataHome(const QString& folder)
{
    // XDG_DATA_HOME serves Linux and LOCALAPPDATA Windows; setting both avoids a platform switch.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
    qputenv("LOCALAPPDATA", QFile::encodeName(QDir::toNativeSeparators(folder)));
}

void WindowProbe::setConfigHome(const QString& folder)
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Returns an empty form if the window does not become active in time, so callers must check it
// before use.
LoneTable WindowProbe::openMainWindow()
{
    LoneTable form = LoneTable::open();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get())) {
        form.reset();
    }
    return form;
}

void WindowProbe::closeMainWindow(LoneTable& form)
{
    // Runs while the form still exists; only then is the form released.
    ModalDriver::closeAll();
    form.reset();
}

void WindowProbe::missing(const QString& name)
{
    // qFatal ends the process, so callers need no path for a failed lookup.
    qFatal("no widget named %s", qPrintable(name));
}

QWidget* WindowProbe::topLevelWidget(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name) {
            return window;
        }
    }
    return nullptr;
}

QString WindowProbe::text(const QObject* root, const QString& labelName)
{
    return child<QLabel>(root, labelName)->text();
}

QColor WindowProbe::textColour(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QStringList WindowProbe::column(const QObject* form)
{
    QStringList texts;
    for (int i = 2; i <= 13; ++i) {
        texts << text(form, QStringLiteral("Label%1").arg(i));
    }
    return texts;
}

QList<int> WindowProbe::marked(const QObject* form)
{
    QList<int> numbers;
    for (int n = 0; n <= 36; ++n) {
        // The labels for 0 to 36 are Label40 to Label76, so 17 is read from Label57. isHidden()
        // looks at the label's own flag, so a form not yet shown does not make all of them count
        // as hidden.
        if (!child<QLabel>(form, QStringLiteral("Label%1").arg(40 + n))->isHidden()) {
            numbers << n;
        }
    }
    return numbers;
}

// Gives one line per label, such as "Label2 '5' shown #000000", and the text of Edit1 last, so two
// states can be compared as lists.
QStringList WindowProbe::snapshot(const QWidget* form)
{
    QStringList lines;
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        lines << QStringLiteral("%1 '%2' %3 %4")
                     .arg(label->objectName(), label->text(), label->isHidden() ? QStringLiteral("hidden")
                                                                                : QStringLiteral("shown"),
                          textColour(label).name());
    }
    lines << QStringLiteral("Edit1 '%1'").arg(child<QLineEdit>(form, QStringLiteral("Edit1"))->text());
    return lines;
}

void WindowProbe::typeAndEnter(const QString& text)
{
    // After a dialog the window system gives the focus back a moment later.
    QTRY_VERIFY2(QApplication::focusWidget(), "no widget has the focus");
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus, text);
    QTest::keyClick(focus, Qt::Key_Return);
}

void WindowProbe::clickAt(QWidget* widget, const QPoint& pos)
{
    QWidget* target = widget->childAt(pos);
    if (!target) {
        target = widget;
    }
    // The click needs the target's own coordinates: for a child at (10, 20), pos (15, 26) becomes
    // (5, 6).
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(widget, pos));
}

QList<qint64> WindowProbe::axisLabels(QCustomPlot* plot, char axis)
{
    // The labels of the ticks drawn at the last replot, from left to right
    // and from bottom to top.
    plot->replot();
    QList<qint64> values;
    for (QString written : (axis == 'x' ? plot->xAxis : plot->yAxis)->tickVectorLabels()) {
        bool number = false;
        // Dots are stripped as thousands separators, so "1.500" gives 1500. An empty or
        // non-numeric label ends the run through missing().
        const qint64 value = written.remove(QLatin1Char('.')).toLongLong(&number);
        if (!number) {
            missing(QStringLiteral("a whole number as the label \"%1\"").arg(written));
        }
        values.append(value);
    }
    return values;
}

QList<QPointF> WindowProbe::points(const QCPGraph* graph)
{
    QList<QPointF> points;
    for (const QCPGraphData& point : *graph->data()) {
        points.append(QPointF(point.key, point.value));
    }
    return points;
}

QByteArray WindowProbe::listed(const QList<qint64>& numbers)
{
    QByteArrayList written;
    for (const qint64 number : numbers) {
        written << QByteArray::number(number);
    }
    return written.join(", ");
}

}  // namespace tavolix
