#pragma once

#include <array>
#include <optional>

#include <QMainWindow>

#include "core/GameSession.h"
#include "WindowSlot.h"
#include "journal/EveningRecorder.h"

class QAction;
class QLabel;

namespace tavolix {

class BoardPanel;
class EntryField;
class EveningLimitsDialog;
class SimulationWindow;
class EveningsWindow;
class PushButton;
class StatisticsWindow;
class TForm10;
class TForm2;
class TForm4;
class ValueLabel;

// The main window: the entry row, the permanence column, the board of the
// numbers bet on the coming coup with the coup counter, the balance panel,
// the stay-on-top buttons and the menu. It holds no game logic: every action
// calls the game, and then redraw() shows the game's state in every label,
// cell and board mark (and in the statistics window, when it is open).
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // "Tavolix Vers. 1.1 c": the version of the package, as the title names it.
    static inline const QString Caption = QStringLiteral("Tavolix Vers. " TAVOLIX_TITLE_VERSION);

    explicit TForm1(QWidget* parent = nullptr);
    // A normal end: the evening is closed in the journal.
    ~TForm1() override;

    // Opens the journal of the evenings and, when the last evening was not
    // ended (the program died), asks whether to go on with it. Call before
    // the window is shown; without it the journal opens at start-up and a
    // new evening begins.
    void startEvening();
    // Ends the evening in the journal: the next start is a fresh one. Asks
    // nothing (EveningClosing::endUnasked).
    void endEvening();

    const Game& game() const { return session_.game(); }
    const GameSession& session() const { return session_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // "Beenden", the close box, a limit's "Ja": the evening ends, and the
    // player is asked before coups that wait in memory are lost.
    void closeEvent(QCloseEvent* event) override;

private:
    // The start-up initialisation, once, before the first entry can be made.
    void FormActivate();
    // "OK" and Enter in the entry field: the spin cycle for the entered text.
    void Button1Click();
    // "Vordergrund": the window stays above all others.
    void Button2Click();
    // "Hintergrund": an ordinary window again.
    void Button3Click();
    // "Reset": a new series.
    void Button4Click();
    // Step 17 "Focus in Eingabefeld".
    void Button17Click();
    // Step 23 "Edit 1 zurücksetzen".
    void Button23Click();
    // A click on the board's background.
    void Panel4Click();
    // "Datei" -> "1. Anfangssaldo eingeben".
    void Anfangssaldoeingeben1Click();
    // "Datei" -> "2. Letzte Eingabe zurücknehmen" (Ctrl+Z): takes the last
    // action that changed the game back.
    void LetzteEingabezuruecknehmen1Click();
    // "Datei" -> "3. Statistik": the statistics window beside this one.
    void Statistik1Click();
    // "Datei" -> "4. Abende": the past evenings.
    void Abende1Click();
    // "Datei" -> "5. Limits": loss limit, win target and coups of the evening.
    void Limits1Click();
    // "Datei" -> "6. Simulation": many evenings simulated beside this window.
    void Simulation1Click();
    // "Datei" -> "Beenden".
    void Beenden1Click();
    // "Info".
    void Info1Click();

    void redraw();
    void backFromDialog();
    // Opens the journal, once; tells the player about a damaged file.
    void openJournal();
    // Says once when recording the evening stops, and why, and once when it
    // works again. Each accepted action is recorded before its result is
    // shown; this comes after it.
    void tellRecording(const std::optional<EveningRecorder::Change>& change);
    // Records the limits now in force with the evening.
    void recordLimits();
    // After an accepted number: when the coup reached a limit, tells the
    // player once and asks whether to stop here. An undo back across that
    // coup lets it tell again when the limit is reached again.
    void checkLimits();
    // Which limits the coups that stand have reached, and at which coup,
    // without telling: after resuming, and when the limits change.
    void findLimitsReached();
    void setStaysOnTop(bool on);

    void buildEntryRow(QWidget* client);
    void buildPermanenceColumn(QWidget* client);
    void buildBetPanel(QWidget* client);
    void buildBoard(QWidget* client);
    void buildCredit(QWidget* client);
    void buildBalancePanel(QWidget* client);
    void buildMenu();

    GameSession session_;
    bool startedUp_ = false;
    bool resumed_ = false;       // an unfinished evening was taken up again
    bool journalOpened_ = false;
    EveningRecorder recorder_;
    // Beside another running program's window, not on top of it.
    WindowSlot slot_;

    EntryField* edit1_ = nullptr;
    PushButton* button1_ = nullptr;
    PushButton* button2_ = nullptr;
    PushButton* button3_ = nullptr;
    PushButton* button4_ = nullptr;
    std::array<QLabel*, PermanenceColumn::Cells> column_{};
    std::array<QLabel*, BetPanel::Cells> betCells_{};
    std::array<QLabel*, WheelNumbers> board_{};
    BoardPanel* panel4_ = nullptr;
    QLabel* label99_ = nullptr;
    ValueLabel* label30_ = nullptr;
    ValueLabel* label32_ = nullptr;
    ValueLabel* label39_ = nullptr;
    ValueLabel* label36_ = nullptr;

    QAction* undo_ = nullptr;
    StatisticsWindow* statistics_ = nullptr;
    EveningsWindow* evenings_ = nullptr;
    SimulationWindow* simulation_ = nullptr;

    TForm2* form2_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm10* form10_ = nullptr;
    EveningLimitsDialog* limitsDialog_ = nullptr;
    // The limits of the evening, kept for the next ones.
    EveningLimits limits_;
    // The coup at which the loss limit, the win target and the coup limit
    // were reached, as far as the coups that stand go.
    std::array<std::optional<std::size_t>, 3> limitReachedAt_{};
};

}  // namespace tavolix
