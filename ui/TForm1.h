#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>

#include "WindowSlot.h"
#include "table/Table.h"

class QAction;
class QLabel;

namespace tavolix {

class EntryField;
class EveningLimitsDialog;
class LimitQuestion;
class StatisticsWindow;
class TableWidgets;
class TableWindows;
class TForm10;
class TForm2;
class TForm4;

// The main window: the entry row, the permanence column, the board of the
// numbers bet on the coming coup with the coup counter, the balance panel,
// the stay-on-top buttons and the menu. It is a view of one Table, the
// table's evening: every action of the player is one call of the table, and
// then redraw() shows the game's state in every label, cell and board mark
// (and the figures in the statistics window, when it is open), and the
// window tells or asks what the table's answer says.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // "Tavolix Vers. 1.1 c": the version of the package, as the title names it.
    static inline const QString Caption = QStringLiteral("Tavolix Vers. " TAVOLIX_TITLE_VERSION);

    // The window of `table`, one of the program's tables (TableWindows
    // makes each): from table 2 on titled "Tisch 2 – Tavolix Vers. 1.1 c",
    // the table first, so that a narrow title bar still shows it; it shares
    // the simulation and the list of the evenings with the other tables.
    TForm1(TableWindows& windows, Table& table);
    ~TForm1() override;
    // An evening the table took up (Table::resume(), Table::continueEvening()),
    // shown: board, columns, balance, and the texts of the entry field and
    // the start-balance dialog as the evening left them.
    void showResumed(const Table::Resumed& resumed);
    // The evening this window shows, for taking one up before it starts.
    Table& table() { return table_; }
    // Whether other tables are open: then every window and question of
    // this table names it ("Tavolix – Statistik – Tisch 1"); the first
    // table's main window keeps its title. Also after the table's number
    // changed.
    void setSeveralTables(bool several);

    // Where the entry row and the balance panel stand on the screen: what
    // no other window of the program covers while the player plays.
    std::vector<QRect> keptInSight() const;

    const Game& game() const { return table_.session().game(); }
    const GameSession& session() const { return table_.session(); }
    int number() const { return table_.number(); }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // "Beenden", the close box, a limit's "Ja": the evening ends, and the
    // player is asked before coups that wait in memory are lost. Destroyed
    // without being closed, the window's table ends its evening unasked
    // (TableWindows, Tables::close()).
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
    // "Datei" -> "7. Neuer Tisch" (Ctrl+N): another table beside this one.
    void NeuerTisch1Click();
    // "Datei" -> "Beenden".
    void Beenden1Click();
    // "Info".
    void Info1Click();

    void redraw();
    void backFromDialog();
    // Says once when recording the evening stops, and why, and once when it
    // works again. Each accepted action is recorded before its result is
    // shown; this comes after it.
    void tellRecording(const std::optional<Table::Change>& change);
    // After an accepted number that reached a limit: asks whether to stop
    // here, and closes the window when the player says yes.
    void askAboutLimit(const Table::LimitQuestion& question);
    void setStaysOnTop(bool on);
    // The titles of this table's windows and questions, for its number and
    // whether other tables of this program are open.
    void retitle();
    // Whether they name the table's number.
    bool numbered() const;
    QString named(const QString& title) const;
    void buildMenu();

    // The program's tables, this one among them.
    TableWindows& windows_;
    bool severalTables_ = false;
    // This window's table: the evening it shows, owned by Tables.
    Table& table_;
    bool startedUp_ = false;
    // Beside another running program's window, not on top of it.
    WindowSlot slot_;

    std::unique_ptr<TableWidgets> widgets_;
    EntryField* edit1_ = nullptr;

    QAction* undo_ = nullptr;
    StatisticsWindow* statistics_ = nullptr;

    TForm2* form2_ = nullptr;
    TForm4* form4_ = nullptr;
    TForm10* form10_ = nullptr;
    EveningLimitsDialog* limitsDialog_ = nullptr;
    // Made when a limit is first reached; asks which limit, if any, still
    // stands after an undo.
    LimitQuestion* limitQuestion_ = nullptr;
    LimitReason askedLimit_ = LimitReason::Loss;
};

}  // namespace tavolix
