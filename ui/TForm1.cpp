#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "Appearance.h"
#include "BesidePlacement.h"
#include "BoardPanel.h"
#include "DesignedGeometry.h"
#include "EntryField.h"
#include "EveningClosing.h"
#include "EveningLimitsDialog.h"
#include "LimitQuestion.h"
#include "SimulationWindow.h"
#include "EveningsWindow.h"
#include "ErrorBox.h"
#include "JournalNotices.h"
#include "KeyboardAtTable.h"
#include "MenuKeys.h"
#include "PushButton.h"
#include "StatisticsWindow.h"
#include "TForm10.h"
#include "TForm2.h"
#include "TForm4.h"
#include "TableMessages.h"
#include "TableWidgets.h"
#include "TableWindows.h"
#include "journal/DataDirectory.h"

namespace tavolix {

namespace {

const QSize OuterSize(208, 616);
const QPoint ScreenPosition(383, 29);
// Everything the client area holds lies within this size.
const QSize ContentSize(193, 537);

}  // namespace

TForm1::TForm1(TableWindows& windows, Table& table)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint),
      windows_(windows),
      table_(table),
      slot_(DataDirectory::defaultFolder())
{
    setObjectName(QStringLiteral("Form1"));
    retitle();
    setFont(Appearance::windowFont());
    setBackgroundRole(QPalette::Window);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setMinimumSize(ContentSize);
    setCentralWidget(client);

    widgets_ = std::make_unique<TableWidgets>(client);
    edit1_ = widgets_->entry();
    connect(edit1_, &EntryField::confirmed, this, &TForm1::Button1Click);
    connect(widgets_->okButton(), &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(widgets_->resetButton(), &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(widgets_->board(), &BoardPanel::clicked, this, &TForm1::Panel4Click);
    connect(widgets_->onTopButton(), &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(widgets_->notOnTopButton(), &QPushButton::clicked, this, &TForm1::Button3Click);
    buildMenu();
    edit1_->setFocus();

    // The dialogs, created once after the main window and hidden until the
    // menu opens them. The limits dialog is built when first opened: its
    // standard buttons look their icons up in the icon themes, which would
    // hold up the window's first showing.
    form2_ = new TForm2(table_, this);
    form4_ = new TForm4(this);
    form10_ = new TForm10(this);

    const QScreen* screen = QGuiApplication::primaryScreen();
    DesignedGeometry::apply(this, OuterSize,
                            WindowSlot::position(slot_.number(), ScreenPosition, OuterSize,
                                                 screen != nullptr ? screen->availableGeometry()
                                                                   : QRect(ScreenPosition, OuterSize)));
}

TForm1::~TForm1() = default;

void TForm1::closeEvent(QCloseEvent* event)
{
    EveningClosing::end(this, table_);
    QMainWindow::closeEvent(event);
}

void TForm1::setSeveralTables(bool several)
{
    severalTables_ = several;
    retitle();
}

bool TForm1::numbered() const
{
    // Named as the table's window is: table 1 only beside others; table 2
    // also when it is the only one here, since another program plays at 1.
    return severalTables_ || number() != 1;
}

QString TForm1::named(const QString& title) const
{
    return numbered() ? title + QStringLiteral(" \u2013 Tisch %1").arg(number()) : title;
}

void TForm1::retitle()
{
    setWindowTitle(number() == 1 ? Caption : QStringLiteral("Tisch %1 \u2013 ").arg(number()) + Caption);
    if (form2_ != nullptr) {
        form2_->setWindowTitle(named(QStringLiteral("Anfangssaldo")));
    }
    if (form4_ != nullptr) {
        form4_->setWindowTitle(named(QStringLiteral("Beenden?")));
        form4_->nameTable(numbered() ? std::optional<int>(number()) : std::nullopt);
    }
    if (statistics_ != nullptr) {
        statistics_->setWindowTitle(named(QStringLiteral("Tavolix \u2013 Statistik")));
    }
    if (limitsDialog_ != nullptr) {
        limitsDialog_->setWindowTitle(named(QStringLiteral("Limits")));
    }
    if (limitQuestion_ != nullptr) {
        limitQuestion_->setWindowTitle(named(QStringLiteral("Tavolix \u2013 Limit")));
    }
}

void TForm1::showResumed(const Table::Resumed& resumed)
{
    if (!resumed.resumed) {
        return;
    }
    if (resumed.limitsDropped) {
        JournalNotices::limitsIgnored(this);
    }
    if (resumed.startBalanceText) {
        form2_->setBalanceText(QString::fromStdString(*resumed.startBalanceText));
    }
    if (resumed.entryText) {
        edit1_->setText(QString::fromStdString(*resumed.entryText));
    }
    redraw();
}

void TForm1::tellRecording(const std::optional<Table::Change>& change)
{
    if (!change) {
        return;
    }
    TableMessages::recording(this, *change);
    backFromDialog();
}

void TForm1::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);  // the menu belongs in the window, as laid out

    QMenu* datei = bar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    datei->menuAction()->setObjectName(QStringLiteral("Datei1"));

    // An item of "Datei" named as designed; with a shortcut, that works
    // while the menu is closed.
    const auto item = [&](const QString& text, const QString& name, void (TForm1::*slot)(),
                          const QKeySequence& shortcut = {}) {
        QAction* action = datei->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        return action;
    };
    item(QStringLiteral("1. Anfangssaldo eingeben"), QStringLiteral("Anfangssaldoeingeben1"),
         &TForm1::Anfangssaldoeingeben1Click);
    undo_ = item(QStringLiteral("2. Letzte Eingabe zurücknehmen"), QStringLiteral("LetzteEingabezuruecknehmen1"),
                 &TForm1::LetzteEingabezuruecknehmen1Click, QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setEnabled(false);
    item(QStringLiteral("3. Statistik"), QStringLiteral("Statistik1"), &TForm1::Statistik1Click);
    item(QStringLiteral("4. Abende"), QStringLiteral("Abende1"), &TForm1::Abende1Click);
    item(QStringLiteral("5. Limits"), QStringLiteral("Limits1"), &TForm1::Limits1Click);
    item(QStringLiteral("6. Simulation"), QStringLiteral("Simulation1"), &TForm1::Simulation1Click);
    item(QStringLiteral("7. Neuer Tisch"), QStringLiteral("NeuerTisch1"), &TForm1::NeuerTisch1Click,
         QKeySequence(Qt::CTRL | Qt::Key_N));
    item(QStringLiteral("Beenden"), QStringLiteral("Beenden1"), &TForm1::Beenden1Click);
    // A menu closed with Esc leaves the menu bar holding the keyboard, which
    // the designed look does not show: the next digit would be lost and
    // Enter would open "Datei" again. The keyboard goes back to the entry
    // field once the menu is gone (not while the player moves on to
    // another menu), as from a menu: a number begun before it goes on
    // rather than being typed over.
    connect(datei, &QMenu::aboutToHide, this, [this, bar] {
        QTimer::singleShot(0, this, [this, bar] {
            if (QApplication::activePopupWidget() == nullptr && bar->hasFocus()) {
                edit1_->setFocus(Qt::PopupFocusReason);
            }
        });
    });

    QAction* blank = bar->addAction(QStringLiteral(" "));  // does nothing
    blank->setObjectName(QStringLiteral("N1"));

    QAction* info = bar->addAction(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("Info1"));
    connect(info, &QAction::triggered, this, &TForm1::Info1Click);

    MenuKeys::attach(this, bar, datei, info);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormActivate();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
}

void TForm1::FormActivate()
{
    if (startedUp_) {
        return;  // coming back from a dialog or another application
    }
    startedUp_ = true;
    windows_.openJournal(this);
    // The start balance is read from the start-balance dialog's field; an
    // evening taken up again has already started.
    const std::optional<Table::Change> change = table_.start(form2_->balanceText().toStdString());
    redraw();
    edit1_->setFocus();
    edit1_->selectAll();
    if (change) {
        // Once the window is up, not in the middle of showing it.
        QMetaObject::invokeMethod(this, [this, change] { tellRecording(change); }, Qt::QueuedConnection);
    }
}

void TForm1::Button1Click()
{
    const QString text = edit1_->text();
    Button17Click();
    const Table::Entry entry = table_.enter(text.toStdString());
    redraw();
    if (!entry.result.accepted()) {
        // Nothing has changed; the player corrects the entry and confirms again.
        ErrorBox::show(this, QString::fromStdString(entry.result.error));
        edit1_->setFocus();
        edit1_->selectAll();
        return;
    }
    Button23Click();
    tellRecording(entry.change);
    if (entry.limit) {
        askAboutLimit(*entry.limit);
    }
}

void TForm1::Button17Click()
{
    edit1_->setFocus();
}

void TForm1::Button23Click()
{
    edit1_->clear();
}

void TForm1::Button2Click()
{
    setStaysOnTop(true);
    // As after "OK" and "Reset": the next number typed, and its Enter, go
    // into the entry field and not to this button again.
    edit1_->setFocus();
}

void TForm1::Button3Click()
{
    setStaysOnTop(false);
    edit1_->setFocus();
}

void TForm1::setStaysOnTop(bool on)
{
    // Only the window manager's state changes: the window is neither moved,
    // resized nor activated. QWidget::setWindowFlag would re-create the native
    // window, which moves and activates it.
    if (QWindow* handle = windowHandle()) {
        handle->setFlag(Qt::WindowStaysOnTopHint, on);
    }
    overrideWindowFlags(on ? windowFlags() | Qt::WindowStaysOnTopHint : windowFlags() & ~Qt::WindowStaysOnTopHint);
}

void TForm1::Button4Click()
{
    const std::optional<Table::Change> change = table_.reset();
    redraw();
    edit1_->setFocus();
    tellRecording(change);
}

void TForm1::Panel4Click()
{
    edit1_->setFocus();
}

void TForm1::Anfangssaldoeingeben1Click()
{
    std::optional<Table::Change> change;
    if (form2_->exec() == QDialog::Accepted) {
        change = form2_->recordingChange();
    }
    redraw();
    backFromDialog();
    tellRecording(change);
}

void TForm1::LetzteEingabezuruecknehmen1Click()
{
    const Table::Undo undone = table_.undo();
    if (!undone.undone) {
        return;
    }
    redraw();
    edit1_->setFocus();
    if (undone.entryText) {
        // The number taken back stands in the entry field, ready to be typed over.
        edit1_->setText(QString::fromStdString(*undone.entryText));
    }
    edit1_->selectAll();
    if (limitQuestion_ != nullptr && !table_.limitReachedAt(askedLimit_)) {
        limitQuestion_->hide();  // the coup that reached the limit was taken back
    }
    tellRecording(undone.change);
}

void TForm1::Statistik1Click()
{
    if (statistics_ == nullptr) {
        statistics_ = new StatisticsWindow(this);
        // The player may be at the table: the window opens beside this one
        // and the next number typed still goes into the entry field.
        new KeyboardAtTable(statistics_);
        BesidePlacement::place(statistics_, this);
        retitle();
    }
    statistics_->setLimits(table_.limits());
    statistics_->refresh(table_.statistics());
    KeyboardAtTable::showFrom(statistics_, this);
    backFromDialog();
}

void TForm1::Abende1Click()
{
    EveningsWindow* evenings = windows_.evenings(this);
    evenings->show();
    evenings->raise();
    evenings->activateWindow();
}

void TForm1::askAboutLimit(const Table::LimitQuestion& question)
{
    if (limitQuestion_ == nullptr) {
        limitQuestion_ = new LimitQuestion(this);
        // A normal end, as "Beenden".
        connect(limitQuestion_, &LimitQuestion::stop, this, &QWidget::close);
        retitle();
    }
    askedLimit_ = question.limit;
    limitQuestion_->ask(TableMessages::limitReached(question));
}

void TForm1::Limits1Click()
{
    if (limitsDialog_ == nullptr) {
        limitsDialog_ = new EveningLimitsDialog(this);
        retitle();
    }
    limitsDialog_->setLimits(table_.limits());
    if (limitsDialog_->exec() == QDialog::Accepted) {
        const std::optional<Table::Change> change = table_.setLimits(limitsDialog_->limits());
        tellRecording(change);
        redraw();
    }
    backFromDialog();
}

void TForm1::Simulation1Click()
{
    SimulationWindow* simulation = windows_.simulation(this);
    if (!simulation->isVisible() && !simulation->running()) {
        simulation->setDefaults(table_.session().game().bank().Anfangssaldo(), table_.limits());
    }
    KeyboardAtTable::showFrom(simulation, this);
    backFromDialog();
}

void TForm1::NeuerTisch1Click()
{
    TForm1* table = windows_.open();
    // Beside this table where the screen has room, clear of its statistics
    // and the program's other windows, rather than in the next free slot.
    BesidePlacement::place(table, this);
    table->show();
    table->activateWindow();
}

void TForm1::Beenden1Click()
{
    form4_->exec();
    backFromDialog();
}

void TForm1::Info1Click()
{
    form10_->exec();
    backFromDialog();
}

void TForm1::backFromDialog()
{
    // The main window is the active window again, whatever the window system
    // chooses to activate when a dialog closes.
    if (isVisible()) {
        activateWindow();
    }
}

std::vector<QRect> TForm1::keptInSight() const
{
    const auto onScreen = [](const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };
    return {onScreen(edit1_).united(onScreen(widgets_->okButton())), onScreen(widgets_->onTopButton()->parentWidget())};
}

void TForm1::redraw()
{
    undo_->setEnabled(table_.session().canUndo());
    if (statistics_ != nullptr && statistics_->isVisible()) {
        statistics_->setLimits(table_.limits());
        statistics_->refresh(table_.statistics());
    }
    widgets_->draw(table_.session().game());
    if (const std::optional<std::int64_t> evening = table_.recorder().evening()) {
        windows_.played(*evening);
    }
}

}  // namespace tavolix
