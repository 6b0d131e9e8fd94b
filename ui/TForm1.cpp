#include "TForm1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "Appearance.h"
#include "BesidePlacement.h"
#include "BoardPanel.h"
#include "DesignedGeometry.h"
#include "EntryField.h"
#include "EveningClosing.h"
#include "EveningLimitsDialog.h"
#include "SimulationWindow.h"
#include "EveningsWindow.h"
#include "JournalMessage.h"
#include "JournalNotices.h"
#include "ErrorBox.h"
#include "PushButton.h"
#include "RaisedPanel.h"
#include "StatisticsWindow.h"
#include "TForm10.h"
#include "TForm2.h"
#include "TForm4.h"
#include "ValueLabel.h"
#include "core/IntegerConversion.h"
#include "journal/DataDirectory.h"
#include "journal/EveningReplay.h"

namespace tavolix {

namespace {

const QSize OuterSize(208, 616);
const QPoint ScreenPosition(383, 29);
// Everything the client area holds lies within this size.
const QSize ContentSize(193, 537);

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

// A label that sizes itself to its text.
QLabel* autoLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour, const QPoint& pos)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    setTextColour(label, colour);
    label->move(pos);
    label->adjustSize();
    return label;
}

// A label of fixed size that aligns its text in it.
QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    setTextColour(label, colour);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    return label;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

QString cellText(Number value)
{
    return QString::fromStdString(RouletteTable::cellText(value));
}

QColor windowText()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

// A count before its noun, in the singular for one (and minus one), with
// the figure as the panel shows it: "1 Coup", "12 Coups", "-1 Stück".
QString countOf(std::int64_t count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 || count == -1 ? one : many);
}

QString coupsText(std::size_t coups)
{
    return countOf(static_cast<std::int64_t>(coups), QStringLiteral("Coup"), QStringLiteral("Coups"));
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint),
      recorder_(DataDirectory::defaultFolder()),
      slot_(DataDirectory::defaultFolder())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(Caption);
    setFont(Appearance::windowFont());
    setBackgroundRole(QPalette::Window);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setMinimumSize(ContentSize);
    setCentralWidget(client);

    buildEntryRow(client);
    buildPermanenceColumn(client);
    buildBetPanel(client);  // before the board, which lies above it and covers it
    buildBoard(client);
    buildCredit(client);
    buildBalancePanel(client);
    buildMenu();

    setTabOrder(edit1_, button1_);
    setTabOrder(button1_, button2_);
    setTabOrder(button2_, button3_);
    setTabOrder(button3_, button4_);
    edit1_->setFocus();

    // The dialogs, created once after the main window and hidden until the
    // menu opens them.
    form2_ = new TForm2(session_, this);
    form4_ = new TForm4(this);
    form10_ = new TForm10(this);
    limitsDialog_ = new EveningLimitsDialog(this);
    limits_ = EveningLimitsDialog::saved();

    const QScreen* screen = QGuiApplication::primaryScreen();
    DesignedGeometry::apply(this, OuterSize,
                            WindowSlot::position(slot_.number(), ScreenPosition, OuterSize,
                                                 screen != nullptr ? screen->availableGeometry()
                                                                   : QRect(ScreenPosition, OuterSize)));
}

TForm1::~TForm1()
{
    endEvening();
}

void TForm1::endEvening()
{
    EveningClosing::endUnasked(recorder_);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    EveningClosing::end(this, recorder_);
    QMainWindow::closeEvent(event);
}

void TForm1::openJournal()
{
    if (journalOpened_) {
        return;
    }
    journalOpened_ = true;
    const EveningRecorder::Opening opening = recorder_.open();
    if (!opening.keptDamagedFile.empty()) {
        QMessageBox box(QMessageBox::Warning, ErrorBox::Title,
                        QStringLiteral("Die Datei der Abende war beschädigt. Sie bleibt unverändert als „%1“ "
                                       "erhalten; die Abende werden ab jetzt in einer neuen Datei aufgezeichnet.")
                            .arg(QString::fromStdString(opening.keptDamagedFile.string())),
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("JournalBox"));
        box.exec();
    }
    if (!opening.damagedInUse.empty()) {
        JournalNotices::damagedFileInUse(this, opening.damagedInUse);
    }
    tellRecording(opening.change);
}

void TForm1::startEvening()
{
    openJournal();
    JournalFailure problem;
    std::optional<UnfinishedEvening> unfinished = recorder_.findUnfinished(&problem);
    if (!unfinished) {
        if (problem != JournalFailure{}) {
            JournalNotices::lastEveningUnchecked(this, problem);
        }
        return;
    }
    // The evening as it stood after its last action; an undo as the last
    // action left the number it took back in the entry field.
    std::span<const JournalAction> actions(unfinished->actions);
    const bool undoLast = !actions.empty() && actions.back().kind == JournalAction::Kind::Undo;
    ReplayResult replay = replayEvening(undoLast ? actions.first(actions.size() - 1) : actions,
                                        unfinished->info.startBalance);
    std::optional<GameSession::Undone> undone;
    if (undoLast) {
        undone = replay.session.undo();
    }

    QMessageBox question(QMessageBox::Question, ErrorBox::Title,
                         QStringLiteral("Der letzte Abend wurde nicht beendet (%1, Saldo %2). Fortsetzen?")
                             .arg(coupsText(replay.session.coups().size()),
                                  countOf(replay.session.game().bank().balanceDisplay(), QStringLiteral("Stück"),
                                          QStringLiteral("Stücke"))),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName(QStringLiteral("ResumeBox"));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    question.setDefaultButton(QMessageBox::Yes);
    const int answer = question.exec();
    if (answer != QMessageBox::Yes) {
        // Without an answer (a quit signal ended the question) the evening
        // stays as it is and is offered again at the next start.
        if (answer == QMessageBox::No) {
            recorder_.decline(unfinished->info.id);
        }
        return;
    }
    if (!recorder_.resume(unfinished->info.id)) {
        return;  // another program took it up first: a new evening here
    }
    session_ = std::move(replay.session);
    resumed_ = true;
    limits_ = unfinished->info.limits;
    if (unfinished->info.limitsDropped) {
        JournalNotices::limitsIgnored(this);
    }
    findLimitsReached();
    // The start-balance dialog's field keeps the last start balance it
    // accepted, also when that was taken back.
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if (it->kind == JournalAction::Kind::StartBalance) {
            form2_->setBalanceText(QString::fromStdString(it->text));
            break;
        }
    }
    // The entry field as the last action left it: emptied by an accepted
    // number, holding the number an undo took back.
    if (undone && undone->kind == GameSession::ActionKind::Number) {
        edit1_->setText(QString::number(undone->number));
    } else if (!actions.empty()) {
        edit1_->clear();
    }
}

void TForm1::tellRecording(const std::optional<EveningRecorder::Change>& change)
{
    if (!change) {
        return;
    }
    const bool failing = change->state == EveningRecorder::State::Failing;
    const QString text =
        failing ? QStringLiteral("Der Abend wird nicht aufgezeichnet: %1. Tavolix spielt weiter und versucht es bei "
                                 "der nächsten Eingabe erneut.")
                      .arg(JournalMessage::german(change->failure))
                : QStringLiteral("Der Abend wird wieder aufgezeichnet; nichts ist verloren.");
    QMessageBox box(failing ? QMessageBox::Warning : QMessageBox::Information, ErrorBox::Title, text,
                    QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("JournalBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
    backFromDialog();
}

void TForm1::buildEntryRow(QWidget* client)
{
    autoLabel(client, QStringLiteral("Label1"), QStringLiteral("Eingabe"), Appearance::boldFont(), windowText(),
              {16, 12});

    edit1_ = new EntryField(QStringLiteral("00"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(67, 8, 33, 21);
    connect(edit1_, &EntryField::confirmed, this, &TForm1::Button1Click);

    button1_ = new PushButton(QStringLiteral("OK"), client);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(112, 8, 71, 21);
    connect(button1_, &QPushButton::clicked, this, &TForm1::Button1Click);

    button4_ = new PushButton(QStringLiteral("Reset"), client);
    button4_->setObjectName(QStringLiteral("Button4"));
    button4_->setGeometry(16, 32, 169, 25);
    connect(button4_, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::buildPermanenceColumn(QWidget* client)
{
    auto* panel1 = new RaisedPanel(QStringLiteral("Panel1"), {16, 64, 49, 209}, client);
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        column_[i] = fixedLabel(panel1, QStringLiteral("Label%1").arg(2 + i), QStringLiteral("--"),
                                Appearance::boldFont(), windowText(), {8, 8 + 16 * i, 33, 13}, Qt::AlignCenter);
    }
}

void TForm1::buildBetPanel(QWidget* client)
{
    // The seven bet cells under the board. The player never sees them: the
    // board shows the numbers they hold.
    auto* panel2 = new RaisedPanel(QStringLiteral("Panel2"), {80, 64, 105, 209}, client);
    const QFont bold = Appearance::boldFont();
    autoLabel(panel2, QStringLiteral("Label14"), QStringLiteral("Setze"), bold, windowText(), {35, 8});
    autoLabel(panel2, QStringLiteral("Label31"), QStringLiteral("1"), bold, Appearance::Red, {29, 24});
    autoLabel(panel2, QStringLiteral("Label26"), QStringLiteral("Stück"), bold, windowText(), {43, 24});
    autoLabel(panel2, QStringLiteral("Label27"), QStringLiteral("auf"), bold, windowText(), {40, 40});
    for (int i = 0; i < BetPanel::Cells; ++i) {
        betCells_[i] = fixedLabel(panel2, QStringLiteral("Label%1").arg(17 + i), QStringLiteral("--"), bold,
                                  windowText(), {8, 64 + 16 * i, 89, 13}, Qt::AlignCenter);
    }
    autoLabel(panel2, QStringLiteral("Label25"), QStringLiteral("Coup:"), bold, windowText(), {24, 184});
    fixedLabel(panel2, QStringLiteral("Label37"), QStringLiteral("--"), bold, windowText(), {56, 184, 25, 13},
               Qt::AlignCenter);
    panel2->hide();
}

void TForm1::buildBoard(QWidget* client)
{
    panel4_ = new BoardPanel(QStringLiteral("Panel4"), {80, 64, 105, 345}, client);
    connect(panel4_, &BoardPanel::clicked, this, &TForm1::Panel4Click);

    const QFont font = Appearance::boardFont();
    for (Number n = 0; n <= HighestNumber; ++n) {
        QRect place(32, 8, 41, 17);  // the zero, above the middle column
        if (n > 0) {
            const int row = (n + 2) / 3;
            const int column = (n - 1) % 3;
            place = QRect(8 + 32 * column, 8 + 24 * row, 25, 17);
        }
        QLabel* cell = fixedLabel(panel4_, QStringLiteral("Label%1").arg(40 + n), number(n), font,
                                  Appearance::colour(RouletteTable::boardColour(n)), place, Qt::AlignCenter);
        cell->hide();
        board_[n] = cell;
    }

    autoLabel(panel4_, QStringLiteral("Label98"), QStringLiteral("Coup:"), Appearance::boldFont(), windowText(),
              {8, 320});
    label99_ = fixedLabel(panel4_, QStringLiteral("Label99"), QStringLiteral("--"), Appearance::boldFont(),
                          windowText(), {48, 320, 25, 13}, Qt::AlignCenter);
}

void TForm1::buildCredit(QWidget* client)
{
    QFont bold = Appearance::boldFont();
    autoLabel(client, QStringLiteral("Credit1"), QStringLiteral("Tavolix"), bold, Appearance::Green, {19, 304});
    autoLabel(client, QStringLiteral("Credit2"), QStringLiteral("Plein-Spiel"), Appearance::windowFont(),
              Appearance::Green, {19, 320});
    autoLabel(client, QStringLiteral("Credit3"), QStringLiteral("nach 2/3"), Appearance::windowFont(),
              Appearance::Green, {27, 336});
}

void TForm1::buildBalancePanel(QWidget* client)
{
    auto* panel3 = new RaisedPanel(QStringLiteral("Panel3"), {16, 416, 169, 113}, client);
    const QFont font = Appearance::windowFont();
    const QColor black = Appearance::Black;

    struct Row {
        int top;
        const char* captionName;
        const char* caption;
        const char* valueName;
        int valueLeft;
        int valueWidth;
        const char* unitName;
        int unitLeft;
    };
    const Row rows[] = {
        {8, "Label28", "Anfangssaldo:", "Label30", 75, 46, "Label29", 128},
        {24, "Label16", "Einsatz Coup:", "Label32", 75, 46, "Label33", 127},
        {40, "Label24", "Gewinn:", "Label39", 75, 46, "Label38", 127},
        {56, "Label34", "Saldo Neu:", "Label36", 88, 33, "Label35", 127},
    };
    ValueLabel** values[] = {&label30_, &label32_, &label39_, &label36_};
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        QLabel* caption = autoLabel(panel3, QLatin1String(row.captionName), QString::fromUtf8(row.caption), font,
                                    black, {8, row.top});
        auto* value = new ValueLabel(QLatin1String(row.valueName), QStringLiteral("0"),
                                     {row.valueLeft, row.top, row.valueWidth, 13}, panel3);
        setTextColour(value, black);
        value->setLeftLimit(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 3);
        *values[i] = value;
        autoLabel(panel3, QLatin1String(row.unitName), QStringLiteral("Stücke"), font, black, {row.unitLeft, row.top});
    }

    button2_ = new PushButton(QStringLiteral("Vordergrund"), panel3);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(8, 80, 75, 25);
    connect(button2_, &QPushButton::clicked, this, &TForm1::Button2Click);

    button3_ = new PushButton(QStringLiteral("Hintergrund"), panel3);
    button3_->setObjectName(QStringLiteral("Button3"));
    button3_->setGeometry(88, 80, 75, 25);
    connect(button3_, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setNativeMenuBar(false);  // the menu belongs in the window, as laid out

    QMenu* datei = bar->addMenu(QStringLiteral("Datei"));
    datei->setObjectName(QStringLiteral("Datei1"));
    datei->menuAction()->setObjectName(QStringLiteral("Datei1"));

    QAction* anfangssaldo = datei->addAction(QStringLiteral("1. Anfangssaldo eingeben"));
    anfangssaldo->setObjectName(QStringLiteral("Anfangssaldoeingeben1"));
    connect(anfangssaldo, &QAction::triggered, this, &TForm1::Anfangssaldoeingeben1Click);

    undo_ = datei->addAction(QStringLiteral("2. Letzte Eingabe zurücknehmen"));
    undo_->setObjectName(QStringLiteral("LetzteEingabezuruecknehmen1"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo_->setShortcutContext(Qt::WindowShortcut);
    undo_->setEnabled(false);
    connect(undo_, &QAction::triggered, this, &TForm1::LetzteEingabezuruecknehmen1Click);
    addAction(undo_);  // the shortcut works while the menu is closed

    QAction* statistik = datei->addAction(QStringLiteral("3. Statistik"));
    statistik->setObjectName(QStringLiteral("Statistik1"));
    connect(statistik, &QAction::triggered, this, &TForm1::Statistik1Click);

    QAction* abende = datei->addAction(QStringLiteral("4. Abende"));
    abende->setObjectName(QStringLiteral("Abende1"));
    connect(abende, &QAction::triggered, this, &TForm1::Abende1Click);

    QAction* limits = datei->addAction(QStringLiteral("5. Limits"));
    limits->setObjectName(QStringLiteral("Limits1"));
    connect(limits, &QAction::triggered, this, &TForm1::Limits1Click);

    QAction* simulation = datei->addAction(QStringLiteral("6. Simulation"));
    simulation->setObjectName(QStringLiteral("Simulation1"));
    connect(simulation, &QAction::triggered, this, &TForm1::Simulation1Click);

    QAction* beenden = datei->addAction(QStringLiteral("Beenden"));
    beenden->setObjectName(QStringLiteral("Beenden1"));
    connect(beenden, &QAction::triggered, this, &TForm1::Beenden1Click);

    QAction* blank = bar->addAction(QStringLiteral(" "));  // does nothing
    blank->setObjectName(QStringLiteral("N1"));

    QAction* info = bar->addAction(QStringLiteral("Info"));
    info->setObjectName(QStringLiteral("Info1"));
    connect(info, &QAction::triggered, this, &TForm1::Info1Click);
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
    openJournal();
    std::optional<EveningRecorder::Change> change;
    if (!resumed_) {
        // The start balance is read from the start-balance dialog's field.
        const std::optional<std::int32_t> startBalance =
            IntegerConversion::parse(form2_->balanceText().toStdString());
        session_.startUp(startBalance.value_or(Bank::DefaultStartBalance));
        change = recorder_.start(startBalance.value_or(Bank::DefaultStartBalance), limits_);
    }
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
    const EntryResult result = session_.enter(text.toStdString());
    std::optional<EveningRecorder::Change> change;
    if (result.accepted()) {
        change = recorder_.record(JournalAction::numberPlayed(result.coup->number));
    }
    redraw();
    if (!result.accepted()) {
        // Nothing has changed; the player corrects the entry and confirms again.
        ErrorBox::show(this, QString::fromStdString(result.error));
        edit1_->setFocus();
        edit1_->selectAll();
        return;
    }
    Button23Click();
    tellRecording(change);
    checkLimits();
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
    session_.reset();
    const std::optional<EveningRecorder::Change> change = recorder_.record(JournalAction::reset());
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
    std::optional<EveningRecorder::Change> change;
    if (form2_->exec() == QDialog::Accepted) {
        change = recorder_.record(JournalAction::startBalance(form2_->balanceText().toStdString()));
    }
    redraw();
    backFromDialog();
    tellRecording(change);
}

void TForm1::LetzteEingabezuruecknehmen1Click()
{
    const std::optional<GameSession::Undone> undone = session_.undo();
    if (!undone) {
        return;
    }
    const std::optional<EveningRecorder::Change> change = recorder_.record(JournalAction::undo());
    for (std::optional<std::size_t>& at : limitReachedAt_) {
        if (at && *at > session_.coups().size()) {
            at.reset();  // the coup that reached it is taken back
        }
    }
    redraw();
    edit1_->setFocus();
    if (undone->kind == GameSession::ActionKind::Number) {
        // The number taken back stands in the entry field, ready to be typed over.
        edit1_->setText(QString::number(undone->number));
    }
    edit1_->selectAll();
    tellRecording(change);
}

void TForm1::Statistik1Click()
{
    if (statistics_ == nullptr) {
        statistics_ = new StatisticsWindow(this);
        // The player may be at the table: the window opens beside this one
        // and the next number typed still goes into the entry field.
        statistics_->setAttribute(Qt::WA_ShowWithoutActivating);
        BesidePlacement::place(statistics_, this);
    }
    statistics_->setLimits(limits_);
    statistics_->refresh(session_);
    statistics_->show();
    statistics_->raise();
    backFromDialog();
}

void TForm1::Abende1Click()
{
    if (evenings_ == nullptr) {
        evenings_ = new EveningsWindow(
            [this]() -> EveningJournal* {
                if (recorder_.journal() == nullptr) {
                    // Recording already fails and the player has been told;
                    // the next action says when it works again.
                    recorder_.open();
                }
                return recorder_.journal();
            },
            this);
    }
    evenings_->show();
    evenings_->raise();
    evenings_->activateWindow();
}

void TForm1::recordLimits()
{
    const std::optional<EveningRecorder::Change> change = recorder_.setLimits(limits_);
    findLimitsReached();
    tellRecording(change);
}

namespace {

// Each limit on its own, in the order in which they are checked.
std::array<EveningLimits, 3> eachLimit(const EveningLimits& limits)
{
    return {EveningLimits{limits.lossLimit, std::nullopt, std::nullopt},
            EveningLimits{std::nullopt, limits.winTarget, std::nullopt},
            EveningLimits{std::nullopt, std::nullopt, limits.coupLimit}};
}

// A result in pieces as the player reads it: with its sign, a true minus.
QString signedPieces(Pieces value)
{
    const QString pieces = countOf(value < 0 ? -value : value, QStringLiteral("Stück"), QStringLiteral("Stücke"));
    return value < 0 ? QStringLiteral("\u2212") + pieces : (value > 0 ? QLatin1Char('+') + pieces : pieces);
}

}  // namespace

void TForm1::findLimitsReached()
{
    limitReachedAt_ = {};
    const std::array<EveningLimits, 3> each = eachLimit(limits_);
    Pieces result = 0;
    const std::vector<GameSession::Coup>& coups = session_.coups();
    for (std::size_t i = 0; i < coups.size(); ++i) {
        result += coups[i].win - coups[i].stake;
        for (std::size_t k = 0; k < each.size(); ++k) {
            if (!limitReachedAt_[k] && each[k].reached(result, i + 1)) {
                limitReachedAt_[k] = i + 1;
            }
        }
    }
}

void TForm1::checkLimits()
{
    const std::size_t coups = session_.coups().size();
    // The evening's result: what the bank has paid out less what was
    // staked, which neither a start balance nor a "Reset" moves.
    const Pieces result = -session_.game().bank().Gesamteinsatz();
    const std::array<EveningLimits, 3> each = eachLimit(limits_);
    std::optional<std::size_t> tell;
    for (std::size_t k = 0; k < each.size(); ++k) {
        if (limitReachedAt_[k] && *limitReachedAt_[k] > coups) {
            limitReachedAt_[k].reset();  // taken back
        }
        if (!limitReachedAt_[k] && each[k].reached(result, coups)) {
            limitReachedAt_[k] = coups;
            tell = tell ? tell : k;  // the loss limit first, then the target
        }
    }
    if (!tell) {
        return;
    }
    const QString texts[] = {
        QStringLiteral("Verlustgrenze erreicht: %1 nach %2. Heute hier aufhören?"),
        QStringLiteral("Gewinnziel erreicht: %1 nach %2. Heute hier aufhören?"),
        QStringLiteral("Coup-Limit erreicht: %1 nach %2. Heute hier aufhören?"),
    };
    QMessageBox question(QMessageBox::Question, ErrorBox::Title,
                         texts[*tell].arg(signedPieces(result), coupsText(coups)), QMessageBox::Yes | QMessageBox::No,
                         this);
    question.setObjectName(QStringLiteral("LimitBox"));
    question.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    question.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    // Enter plays on: a player typing numbers quickly never ends the
    // evening by accident.
    question.setDefaultButton(QMessageBox::No);
    const bool stop = question.exec() == QMessageBox::Yes;
    backFromDialog();
    if (stop) {
        close();  // a normal end, as "Beenden"
    }
}

void TForm1::Limits1Click()
{
    limitsDialog_->setLimits(limits_);
    if (limitsDialog_->exec() == QDialog::Accepted) {
        limits_ = limitsDialog_->limits();
        recordLimits();
        redraw();
    }
    backFromDialog();
}

void TForm1::Simulation1Click()
{
    if (simulation_ == nullptr) {
        simulation_ = new SimulationWindow(this);
        // As the statistics: the player may be at the table, and the next
        // number typed still goes into the entry field.
        simulation_->setAttribute(Qt::WA_ShowWithoutActivating);
        BesidePlacement::place(simulation_, this);
    }
    if (!simulation_->isVisible() && !simulation_->running()) {
        simulation_->setDefaults(session_.game().bank().Anfangssaldo(), limits_);
    }
    simulation_->show();
    simulation_->raise();
    backFromDialog();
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

void TForm1::redraw()
{
    const Game& game = session_.game();
    undo_->setEnabled(session_.canUndo());
    if (statistics_ != nullptr && statistics_->isVisible()) {
        statistics_->setLimits(limits_);
        statistics_->refresh(session_);
    }

    const PermanenceColumn& column = game.column();
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        column_[i]->setText(cellText(column.value(i)));
        setTextColour(column_[i], Appearance::colour(column.colour(i)));
    }

    const BetPanel& panel = game.betPanel();
    for (int i = 0; i < BetPanel::Cells; ++i) {
        betCells_[i]->setText(cellText(panel.cell(i)));
    }
    for (Number n = 0; n <= HighestNumber; ++n) {
        board_[n]->setVisible(panel.marked(n));
    }

    const std::optional<std::int64_t> counter = game.counterDisplay();
    label99_->setText(counter ? number(*counter) : QStringLiteral("--"));

    label30_->setValue(QString::fromStdString(game.startBalanceText()));
    label32_->setValue(number(game.betTable().stakeDisplay()));
    label39_->setValue(number(game.bank().winDisplay()));
    label36_->setValue(number(game.bank().balanceDisplay()));
}

}  // namespace tavolix
