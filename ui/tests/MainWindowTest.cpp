// The main window driven with key and mouse events as a player uses it.

#include <memory>
#include <utility>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "Appearance.h"
#include "BesidePlacement.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "TForm1.h"
#include "TableWidgets.h"
#include "WindowProbe.h"
#include "WindowSlot.h"

using namespace tavolix;

namespace {

// The red numbers of the roulette wheel. Zero is not among them, and neither are the black
// numbers, so a user of this list has to test for zero first; otherwise zero would come out black.
// Both columnColour and the test of the board's colours do so.
const QList<int> RedNumbers = {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};

// The colour of a permanence cell showing `text`, as on the table.
QColor columnColour(const QString& text)
{
    // Zero is lime in the column but a darker green, (0, 128, 0), on the board, so this colour
    // must not be reused for the board labels.
    if (text == QLatin1String("0")) {
        return {0, 255, 0};
    }
    bool isNumber = false;
    // For the filler "--" toInt() returns 0 and clears isNumber, so an empty cell counts as black.
    // "12" gives red, "8" black.
    const int n = text.toInt(&isNumber);
    return isNumber && RedNumbers.contains(n) ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

// Builds the twelve texts of the permanence column from the newest down and fills the rest with
// "--": columnOf({"2", "1"}) is "2", "1" and ten fillers. A list longer than twelve is not cut.
// "--" may also be passed in to stand for an emptied slot between two numbers.
QStringList columnOf(std::initializer_list<const char*> newestFirst)
{
    QStringList texts;
    for (const char* text : newestFirst) {
        texts << QString::fromLatin1(text);
    }
    while (texts.size() < 12) {
        texts << QStringLiteral("--");
    }
    return texts;
}

}  // namespace

// Each test function gets its own new window from the fixture, so counter, balance and column
// start afresh and no test depends on another. Widgets are found by object name, which makes those
// names part of what is tested. A slot ending in _data is not a test: Qt Test calls it first to
// fill the table of rows, and the slot without the suffix then runs once per row, reading its
// columns with QFETCH.
class MainWindowTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // Checks the window before any number is played. The state differs in several places from the
    // one after the first coup, so these values cannot be taken over into the tests that play.
    void startsReadyForTheFirstNumber()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Tavolix Vers. 1.1 c"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("1000"));
        // Stake, win and balance. The balance in Label36 stands at 0 here although the starting
        // balance in Label30 is 1000; the worked example sees 1000 in Label36 once the first coup
        // is played.
        for (const char* name : {"Label32", "Label39", "Label36"}) {
            QCOMPARE(WindowProbe::text(form_.get(), name), QStringLiteral("0"));
        }
        // No coup yet is shown as "--", not as 0.
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("--"));
        QCOMPARE(WindowProbe::column(form_.get()), columnOf({}));
        const QColor windowText = QGuiApplication::palette().color(QPalette::WindowText);
        // Before the first coup a cell has the text colour of the palette. After a coup the worked
        // example expects plain black for the same "--".
        QCOMPARE(WindowProbe::textColour(WindowProbe::child<QLabel>(form_.get(), "Label2")), windowText);
        QVERIFY(WindowProbe::marked(form_.get()).isEmpty());

        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        QCOMPARE(QApplication::focusWidget(), edit1);
        QCOMPARE(edit1->text(), QStringLiteral("00"));
        // The preset "00" has to be selected, so that the first digit typed replaces it instead of
        // being added to it.
        QCOMPARE(edit1->selectedText(), QStringLiteral("00"));

        // The window cannot be minimised or maximised, only closed.
        const Qt::WindowFlags flags = form_->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    }

    // Every control at its designed place and size, relative to its parent.
    void controlsStandWhereDesigned()
    {
        // A place is the rectangle inside the named parent, not inside the window, so the parent
        // belongs to the expectation.
        struct Place {
            QString name;
            QString parent;
            QRect geometry;
        };
        QList<Place> places = {
            {"Edit1", "ClientArea", {67, 8, 33, 21}},     {"Button1", "ClientArea", {112, 8, 71, 21}},
            {"Button4", "ClientArea", {16, 32, 169, 25}}, {"Panel1", "ClientArea", {16, 64, 49, 209}},
            {"Panel4", "ClientArea", {80, 64, 105, 345}}, {"Panel3", "ClientArea", {16, 416, 169, 113}},
            {"Label40", "Panel4", {32, 8, 41, 17}},       {"Label99", "Panel4", {48, 320, 25, 13}},
            {"Label30", "Panel3", {75, 8, 46, 13}},       {"Label32", "Panel3", {75, 24, 46, 13}},
            {"Label39", "Panel3", {75, 40, 46, 13}},      {"Label36", "Panel3", {88, 56, 33, 13}},
            {"Button2", "Panel3", {8, 80, 75, 25}},       {"Button3", "Panel3", {88, 80, 75, 25}},
        };
        // The twelve cells of the column are Label2 to Label13, 16 pixels apart: the first at y 8,
        // the last at 8 + 16 * 11 = 184.
        for (int i = 1; i <= 12; ++i) {
            places.append({QStringLiteral("Label%1").arg(i + 1), "Panel1", {8, 8 + 16 * (i - 1), 33, 13}});
        }
        // Number n in row (n + 2) div 3 and column (n - 1) mod 3: 1 at the top left, 36 at the bottom right.
        places.append({"Label41", "Panel4", {8, 32, 25, 17}});
        // Number n is the label 40 + n, columns are 32 pixels apart and rows 24. Label45 is the 5:
        // row 7 div 3 = 2 and column 4 mod 3 = 1, so x = 8 + 32 = 40 and y = 32 + 24 = 56. Label76
        // is the 36, in row 12 and column 2: x = 72, y = 32 + 24 * 11 = 296.
        places.append({"Label45", "Panel4", {40, 56, 25, 17}});
        places.append({"Label76", "Panel4", {72, 296, 25, 17}});
        for (const Place& place : places) {
            auto* widget = WindowProbe::child<QWidget>(form_.get(), place.name);
            // Compared before the geometry, because a label that had moved to another panel at the
            // same offset would otherwise pass.
            QCOMPARE(widget->parentWidget()->objectName(), place.parent);
            QVERIFY2(widget->geometry() == place.geometry, qPrintable(place.name));
        }

        // For these only the top left corner is laid down; their width and height are left open
        // here, and the fit of the texts is tested separately.
        const QList<std::pair<QString, QPoint>> origins = {
            {"Label1", {16, 12}},  {"Label98", {8, 320}},  {"Credit1", {19, 304}}, {"Credit2", {19, 320}},
            {"Credit3", {27, 336}}, {"Label28", {8, 8}},   {"Label29", {128, 8}},  {"Label16", {8, 24}},
            {"Label33", {127, 24}}, {"Label24", {8, 40}},  {"Label38", {127, 40}}, {"Label34", {8, 56}},
            {"Label35", {127, 56}},
        };
        for (const auto& [name, origin] : origins) {
            QVERIFY2(WindowProbe::child<QWidget>(form_.get(), name)->pos() == origin, qPrintable(name));
        }

        for (const char* name : {"Panel1", "Panel3", "Panel4"}) {
            auto* panel = WindowProbe::child<QFrame>(form_.get(), name);
            QCOMPARE(panel->frameShape(), QFrame::Panel);
            QCOMPARE(panel->frameShadow(), QFrame::Raised);
        }
        // The bet panel lies under the board and is never seen.
        QVERIFY(!WindowProbe::child<QWidget>(form_.get(), "Panel2")->isVisible());
    }

    // With the substitute faces every text fits its label, and no label runs
    // into a panel beside it (the credit fits between column and board).
    void textsFitTheirLabels()
    {
        const QList<QLabel*> labels = form_->findChildren<QLabel*>();
        // Numbers of the board stay hidden until they are marked. Showing Label40 to Label76
        // measures the board at its fullest.
        for (int n = 0; n <= 36; ++n) {
            form_->findChild<QLabel*>(QStringLiteral("Label%1").arg(40 + n))->show();
        }
        for (const QLabel* label : labels) {
            // findChildren() also descends into dialogs and windows that have the main window as
            // parent. Their labels follow a layout of their own and are left out.
            if (label->window() != form_.get()) {
                continue;
            }
            const QString what = label->objectName() + QLatin1Char(' ') + label->text();
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(what));
            // The line height of a font includes room above and below the glyphs, so it may exceed
            // the label by two pixels: a label 13 high accepts a font 15 high.
            QVERIFY2(label->fontMetrics().height() <= label->height() + 2, qPrintable(what));
            QVERIFY2(label->parentWidget()->rect().contains(label->geometry()), qPrintable(what));
        }
        auto* client = WindowProbe::child<QWidget>(form_.get(), "ClientArea");
        // The credit has only the gap left by the panels: Panel1 ends above y 273, Panel3 begins
        // at 416 and Panel4 at x 80. A line starting at x 19 therefore has 61 pixels before it
        // touches the board.
        for (const char* credit : {"Credit1", "Credit2", "Credit3"}) {
            const QRect line = WindowProbe::child<QWidget>(client, credit)->geometry();
            for (const char* panel : {"Panel1", "Panel4", "Panel3"}) {
                QVERIFY2(!line.intersects(WindowProbe::child<QWidget>(client, panel)->geometry()), credit);
            }
        }
    }

    // The coup counter of a long evening shows its whole number: wider than
    // its designed place it grows to both sides, between the caption's text
    // and the board's right column, in the designed bold font while that
    // has room.
    void coupCounterShowsLongEveningsWhole()
    {
        // No main window here: the widgets are built on a bare client area and drawn from a game
        // of the test's own, so that more than a million coups can be played without typing them
        // or repainting after each one.
        QWidget client;
        client.resize(193, 537);
        TableWidgets widgets(&client);
        auto* caption = WindowProbe::child<QLabel>(&client, "Label98");
        auto* counter = WindowProbe::child<QLabel>(&client, "Label99");
        // Measured to the end of the caption's text, not of its label: the counter may grow over
        // the empty rest of the label, but not over the letters.
        const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        const int boardRight = WindowProbe::child<QLabel>(&client, "Label76")->geometry().right();
        Game game;
        game.startUp();
        std::int64_t played = 0;
        for (const std::int64_t coups : {9, 99, 12'345, 99'999, 187'630, 1'234'567}) {
            // `played` carries on from one step to the next, so the game is never restarted: after
            // 9 coups only 90 more are needed to reach 99. The remainder by 37 runs through 0 to
            // 36 again and again and keeps each number valid.
            for (; played < coups; ++played) {
                game.playNumber(static_cast<Number>(played % 37));
            }
            widgets.draw(game);
            const QString what = QString::number(coups);
            QCOMPARE(counter->text(), QString::number(*game.counterDisplay()));
            QCOMPARE(*game.counterDisplay(), coups);
            const int textWidth = counter->fontMetrics().horizontalAdvance(counter->text());
            QVERIFY2(textWidth <= counter->width(), qPrintable(what));
            // Centred text: the room either side of it is the same to a pixel.
            const int textLeft = counter->x() + (counter->width() - textWidth) / 2;
            QVERIFY2(textLeft > captionEnd, qPrintable(what));
            // The right edge of a QRect is its last pixel, x + width - 1, so the text's last pixel
            // is compared with it in the same way. For Label76 that edge is 72 + 25 - 1 = 96.
            QVERIFY2(textLeft + textWidth - 1 <= boardRight, qPrintable(what));
            QVERIFY2(counter->parentWidget()->rect().contains(counter->geometry()), qPrintable(what));
            QCOMPARE(counter->y(), 320);
            QCOMPARE(counter->height(), 13);
            if (coups < 100) {
                QCOMPARE(counter->geometry(), QRect(48, 320, 25, 13));  // as designed
            }
            // Up to six digits have to fit in the designed size. Only the seven digits of
            // 1'234'567 may take a smaller one, and those must still be bold and stay within the
            // same limits.
            if (coups <= 187'630) {
                QCOMPARE(counter->font().pixelSize(), Appearance::boldFont().pixelSize());
            }
            QVERIFY(counter->font().bold());
        }
    }

    // Sizes are compared in pixels, not in points, because the controls have fixed pixel places
    // and a size in points would change with the screen's resolution.
    void usesTheDesignedFontsAndColours()
    {
        const QFont board = WindowProbe::child<QLabel>(form_.get(), "Label41")->font();
        QCOMPARE(board.pixelSize(), 16);
        QVERIFY(board.bold());
        const QFont cell = WindowProbe::child<QLabel>(form_.get(), "Label2")->font();
        QCOMPARE(cell.pixelSize(), 11);
        QVERIFY(cell.bold());
        QCOMPARE(WindowProbe::child<QWidget>(form_.get(), "Label28")->font().pixelSize(), 11);
        QVERIFY(!WindowProbe::child<QWidget>(form_.get(), "Label28")->font().bold());
        // Where the designed faces are missing, their metric twin is used.
        QVERIFY(QStringList({"Arial", "Liberation Sans"}).contains(QFontInfo(board).family()));
        // QFontInfo names the family that the system really found, while QFont would only repeat
        // the one asked for. Accepting both names lets the test pass with or without the designed
        // face installed.
        QVERIFY(QStringList({"MS Sans Serif", "Liberation Sans"}).contains(QFontInfo(cell).family()));

        for (int n = 0; n <= 36; ++n) {
            // The zero is taken out first, since it is missing from RedNumbers and would otherwise
            // be expected in black.
            const QColor expected = n == 0 ? QColor(0, 128, 0) : RedNumbers.contains(n) ? QColor(255, 0, 0)
                                                                                         : QColor(0, 0, 0);
            auto* label = WindowProbe::child<QLabel>(form_.get(), QStringLiteral("Label%1").arg(40 + n));
            QCOMPARE(label->text(), QString::number(n));
            QCOMPARE(WindowProbe::textColour(label), expected);
        }
        for (const char* credit : {"Credit1", "Credit2", "Credit3"}) {
            QCOMPARE(WindowProbe::textColour(WindowProbe::child<QLabel>(form_.get(), credit)), QColor(0, 128, 0));
        }
        QVERIFY(WindowProbe::child<QLabel>(form_.get(), "Credit1")->font().bold());
        QVERIFY(!WindowProbe::child<QLabel>(form_.get(), "Credit2")->font().bold());
    }

    // Starts in the entry field, where the focus stands when the window opens, and takes five
    // steps, so the last one proves that the order closes into a circle. The order is not that of
    // the places: Button4 stands above Button2 and Button3 but comes after them.
    void tabOrderRunsFromTheEntryThroughTheButtons()
    {
        QStringList order;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"Button1", "Button2", "Button3", "Button4", "Edit1"}));
        // Tabbing into the entry field selects its text.
        QCOMPARE(WindowProbe::child<QLineEdit>(form_.get(), "Edit1")->selectedText(), QStringLiteral("00"));
    }

    // The worked example typed number by number: 1, 2, 3, 4, 5, 7, 3, 8.
    void playsTheWorkedExample()
    {
        struct Coup {
            const char* typed;
            const char* win;
            const char* balance;
            const char* stake;
            QList<int> marked;
            QStringList column;
        };
        // Each row gives what is shown after its number, the stake being the one for the next
        // coup. After the 5, five numbers are bet with one piece each. The 7 loses them: 1000 - 5
        // = 995, and six numbers are bet. The 3 is among them and pays 36: 995 - 6 + 36 = 1025.
        // The win ends the bet, so the 8 changes neither stake nor balance.
        const QList<Coup> coups = {
            {"1", "0", "1000", "0", {}, columnOf({"1"})},
            {"2", "0", "1000", "0", {}, columnOf({"2", "1"})},
            {"3", "0", "1000", "0", {}, columnOf({"3", "2", "1"})},
            {"4", "0", "1000", "0", {}, columnOf({"4", "3", "2", "1"})},
            {"5", "0", "1000", "5", {1, 2, 3, 4, 5}, columnOf({"5", "4", "3", "2", "1"})},
            {"7", "0", "995", "6", {1, 2, 3, 4, 5, 7}, columnOf({"7", "5", "4", "3", "2", "1"})},
            // The 3 wins; the stop after a win empties the slot of the 2.
            {"3", "36", "1025", "0", {}, columnOf({"3", "7", "5", "4", "3", "--", "1"})},
            {"8", "0", "1025", "0", {}, columnOf({"8", "3", "7", "5", "4", "3", "--", "1"})},
        };
        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        int number = 0;
        for (const Coup& coup : coups) {
            ++number;
            // Names the coup in the failure message; without it a failed check in this loop would
            // not tell which row it belongs to.
            const QByteArray where = "coup " + QByteArray::number(number);
            WindowProbe::typeAndEnter(QString::fromLatin1(coup.typed));
            // A modal window here would mean that the number was refused with the error box.
            QVERIFY2(QApplication::activeModalWidget() == nullptr, where);
            QVERIFY2(WindowProbe::text(form_.get(), "Label99") == QString::number(number), where);
            QVERIFY2(WindowProbe::text(form_.get(), "Label39") == QLatin1String(coup.win), where);
            QVERIFY2(WindowProbe::text(form_.get(), "Label36") == QLatin1String(coup.balance), where);
            QVERIFY2(WindowProbe::text(form_.get(), "Label32") == QLatin1String(coup.stake), where);
            QVERIFY2(WindowProbe::text(form_.get(), "Label30") == QLatin1String("1000"), where);
            QVERIFY2(WindowProbe::marked(form_.get()) == coup.marked, where);
            QVERIFY2(WindowProbe::column(form_.get()) == coup.column, where);
            for (int i = 0; i < 12; ++i) {
                // The expected colour is derived from the text the cell shows, so the check covers
                // fillers and numbers alike, also after the series has moved down by one.
                auto* cell = WindowProbe::child<QLabel>(form_.get(), QStringLiteral("Label%1").arg(2 + i));
                QVERIFY2(WindowProbe::textColour(cell) == columnColour(cell->text()), where + ' ' + cell->text().toLatin1());
            }
            // An accepted number leaves the field empty and focused, ready for the next one. A
            // refused entry stays in the field, as rejectedEntry checks.
            QVERIFY2(edit1->text().isEmpty(), where);
            QVERIFY2(QApplication::focusWidget() == edit1, where);
        }
    }

    // "00" is read as the number 0 and shown as a single "0", so the colour has to follow the
    // number and not the text typed.
    void zeroShowsLimeInTheColumn()
    {
        WindowProbe::typeAndEnter(QStringLiteral("00"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label2"), QStringLiteral("0"));
        QCOMPARE(WindowProbe::textColour(WindowProbe::child<QLabel>(form_.get(), "Label2")), QColor(0, 255, 0));
    }

    // Two refusals with different messages: the first four rows are no whole numbers at all, the
    // last two are whole numbers outside 0 to 36. The blank in "7 " is enough for a refusal,
    // unlike in the dialog for the limits, which takes blanks around a number. The row with tags
    // would show a bold 9 if the box read its text as markup.
    void rejectedEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("word") << "abc" << "'abc' ist kein gültiger Integerwert.";
        QTest::newRow("empty") << "" << "'' ist kein gültiger Integerwert.";
        QTest::newRow("trailing blank") << "7 " << "'7 ' ist kein gültiger Integerwert.";
        QTest::newRow("markup shown as typed") << "<b>9</b>" << "'<b>9</b>' ist kein gültiger Integerwert.";
        QTest::newRow("above 36") << "37" << "'37' ist keine gültige Roulettezahl (0 bis 36).";
        QTest::newRow("negative") << "-3" << "'-3' ist keine gültige Roulettezahl (0 bis 36).";
    }

    // A rejected entry shows the error box and changes nothing; the text stays
    // selected in the field, so the player just types again.
    void rejectedEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // Five coups put a bet on the table and fill part of the column, so that a change made by
        // the refused entry would show in the snapshot.
        play({"1", "2", "3", "4", "5"});
        const QStringList before = WindowProbe::snapshot(form_.get());

        bool boxSeen = false;
        // The handler has to be in place before the entry is typed: the box appears and must be
        // answered while typeAndEnter is still running.
        ModalDriver::onNext("QMessageBox", [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            // Set before the checks, so the test can tell a box that never came from one whose
            // contents are wrong. Checks in a lambda leave only the lambda when they fail, not the
            // test function.
            boxSeen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("Tavolix"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->text(), message);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
            QVERIFY(box->isModal());
            QTest::keyClick(box, Qt::Key_Return);
        });
        WindowProbe::typeAndEnter(typed);
        QVERIFY(boxSeen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        QCOMPARE(edit1->text(), typed);
        QCOMPARE(edit1->selectedText(), typed);
        QTRY_COMPARE(QApplication::focusWidget(), edit1);
        // The entry field is the one place where the snapshots may differ: it was empty before and
        // now holds the refused text. replaceInStrings() changes the list it is called on, so it
        // works on a copy. For the row "empty" the replacement changes nothing.
        QCOMPARE(WindowProbe::snapshot(form_.get()), QStringList(before).replaceInStrings("Edit1 ''", "Edit1 '" + typed + "'"));

        // Typing replaces the rejected text; the bet on 1 to 5 still stands.
        WindowProbe::typeAndEnter(QStringLiteral("7"));
        // The refused entry was not counted: the counter goes from 5 to 6, and losing the five
        // pieces takes the balance from 1000 to 995.
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("6"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("995"));
        QCOMPARE(WindowProbe::column(form_.get()), columnOf({"7", "5", "4", "3", "2", "1"}));
    }

    // Enter with Shift, Ctrl or Alt held does not confirm; the keypad's Enter does.
    void enterWithModifiersDoesNothing()
    {
        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        QTest::keyClicks(edit1, QStringLiteral("6"));
        for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
            QTest::keyClick(edit1, Qt::Key_Return, modifier);
            // The Enter of the keypad always carries KeypadModifier, so it is added here to the
            // modifier under test. A comparison that demands no modifier at all would refuse the
            // plain keypad Enter checked below.
            QTest::keyClick(edit1, Qt::Key_Enter, modifier | Qt::KeypadModifier);
        }
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("--"));
        QCOMPARE(edit1->text(), QStringLiteral("6"));

        QTest::keyClick(edit1, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("1"));
        QCOMPARE(WindowProbe::column(form_.get()).first(), QStringLiteral("6"));
    }

    // "OK" has to lead through the same cycle as Enter: number played, field emptied, focus back
    // in the entry field, so that the player can go on typing after a click.
    void okClickedWithTheMouseRunsTheCycle()
    {
        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        QTest::keyClicks(edit1, QStringLiteral("12"));
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button1"), Qt::LeftButton);
        QCOMPARE(WindowProbe::column(form_.get()).first(), QStringLiteral("12"));
        QCOMPARE(QApplication::focusWidget(), edit1);
        QVERIFY(edit1->text().isEmpty());
    }

    // "Reset" clears the board and drops the standing bet; the column keeps the
    // old series until the next number, and the counter counts on.
    void resetStartsANewSeries()
    {
        play({"1", "2", "3", "4", "5"});
        // Makes sure that a bet stands before "Reset"; without one the checks after it would prove
        // nothing.
        QCOMPARE(WindowProbe::marked(form_.get()), QList<int>({1, 2, 3, 4, 5}));
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);

        QVERIFY(WindowProbe::marked(form_.get()).isEmpty());
        QCOMPARE(WindowProbe::text(form_.get(), "Label32"), QStringLiteral("0"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("1000"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("5"));
        QCOMPARE(WindowProbe::column(form_.get()), columnOf({"5", "4", "3", "2", "1"}));
        QCOMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(form_.get(), "Edit1"));

        // 1 was bet before "Reset", but that bet is gone: no win, no stake.
        WindowProbe::typeAndEnter(QStringLiteral("1"));
        // Had the bet on 1 to 5 survived, the 1 would have won 36 and the balance would be 1000 -
        // 5 + 36 = 1031. The column now holds the 1 alone, because the new series replaces the old
        // one with its first number.
        QCOMPARE(WindowProbe::text(form_.get(), "Label39"), QStringLiteral("0"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("1000"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("6"));
        QCOMPARE(WindowProbe::column(form_.get()), columnOf({"1"}));
    }

    // With the focus on a button, Enter presses that button.
    void enterPressesTheFocusedButton()
    {
        play({"1", "2", "3", "4", "5"});
        auto* edit1 = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        // Changing window flags through QWidget::setWindowFlags() hides the window and can give it
        // a new native one. Handle, id and geometry are kept here to show at the end that
        // switching "Vordergrund" on and off did none of this.
        QWindow* handle = form_->windowHandle();
        const QRect geometry = form_->geometry();
        const WId id = form_->winId();
        // Reaches a button with Tab as a player would, then presses Enter on it. The focus is read
        // again after every Tab because each step moves it. The button must be in the tab order,
        // or the loop does not end.
        auto pressOn = [&](const char* button) {
            QWidget* focus = QApplication::focusWidget();
            while (focus->objectName() != QLatin1String(button)) {
                QTest::keyClick(focus, Qt::Key_Tab);
                focus = QApplication::focusWidget();
            }
            QTest::keyClick(focus, Qt::Key_Return);
        };

        QTest::keyClicks(edit1, QStringLiteral("9"));
        pressOn("Button1");  // "OK"
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("6"));
        QCOMPARE(WindowProbe::column(form_.get()).first(), QStringLiteral("9"));
        QCOMPARE(QApplication::focusWidget(), edit1);

        pressOn("Button2");  // "Vordergrund"
        // The flag is checked on the native window as well as on the widget: the two are kept
        // separately and must agree.
        QVERIFY(handle->flags() & Qt::WindowStaysOnTopHint);
        QVERIFY(form_->windowFlags() & Qt::WindowStaysOnTopHint);
        pressOn("Button2");  // twice changes nothing more
        QVERIFY(handle->flags() & Qt::WindowStaysOnTopHint);
        pressOn("Button3");  // "Hintergrund"
        QVERIFY(!(handle->flags() & Qt::WindowStaysOnTopHint));
        QVERIFY(!(form_->windowFlags() & Qt::WindowStaysOnTopHint));
        // The native window was neither re-created, moved nor resized.
        QCOMPARE(form_->winId(), id);
        QCOMPARE(form_->windowHandle(), handle);
        QCOMPARE(form_->geometry(), geometry);
        QVERIFY(form_->isVisible());

        // The board must have marks at this point, so that the empty board after "Reset" is the
        // work of the button.
        QVERIFY(!WindowProbe::marked(form_.get()).isEmpty());
        pressOn("Button4");  // "Reset"
        QVERIFY(WindowProbe::marked(form_.get()).isEmpty());
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("6"));
        QCOMPARE(QApplication::focusWidget(), edit1);
    }

    // A click on "Vordergrund" or "Hintergrund" gives the keyboard back to the
    // entry field: the next number typed and its Enter go to the game, not to
    // the button again.
    void stayOnTopButtonsGiveTheKeyboardBack()
    {
        play({"1", "2", "3", "4", "5"});
        QWindow* handle = form_->windowHandle();
        int coup = 5;
        for (const auto& [button, onTop] : {std::pair{"Button2", true}, std::pair{"Button3", false}}) {
            QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), button), Qt::LeftButton);
            // The conversion is needed because QCOMPARE wants the same type on both sides, and
            // masking the flags does not give a bool.
            QCOMPARE(bool(handle->flags() & Qt::WindowStaysOnTopHint), onTop);
            QCOMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(form_.get(), "Edit1"));
            WindowProbe::typeAndEnter(QStringLiteral("9"));
            QCOMPARE(WindowProbe::column(form_.get()).first(), QStringLiteral("9"));
            // The counter tells where Enter went. The flag alone would not, as pressing the same
            // button twice leaves it unchanged, and in the second round the 9 is already at the
            // top of the column.
            QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QString::number(++coup));
            QCOMPARE(bool(handle->flags() & Qt::WindowStaysOnTopHint), onTop);
        }
    }

    // Beside the main window where the screen has room, else on its other
    // side, else pulled in; always within the available area.
    void besidePlacement_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 1024);
        const QRect designed(383, 29, 208, 616);
        // The window goes 8 pixels right of the anchor at the same height: 383 + 208 + 8 = 599.
        // The next row is the limit case, where 800 + 480 is exactly the screen's 1280.
        QTest::newRow("right") << designed << QSize(480, 560) << screen << QPoint(599, 29);
        QTest::newRow("right, to the pixel") << QRect(584, 29, 208, 616) << QSize(480, 560) << screen
                                             << QPoint(800, 29);
        // On the right it would begin at 1288, off the screen, so it goes to the left with the
        // same gap: 1072 - 8 - 480 = 584.
        QTest::newRow("left at the right edge") << QRect(1072, 29, 208, 616) << QSize(480, 560) << screen
                                                << QPoint(584, 29);
        // 808 pixels fit neither from 599 on nor left of 383. The window is pulled in to the right
        // edge, 1280 - 808 = 472, and covers the anchor.
        QTest::newRow("room on neither side") << designed << QSize(808, 700) << screen << QPoint(472, 29);
        QTest::newRow("pulled up from the bottom") << QRect(383, 500, 208, 616) << QSize(480, 560) << screen
                                                   << QPoint(599, 464);
        // When even pulling in cannot help, the top left corner wins, so that the title bar stays
        // within reach.
        QTest::newRow("larger than the screen") << designed << QSize(1400, 1100) << screen << QPoint(0, 0);
        QTest::newRow("second screen below a panel")
            << QRect(1300, 40, 208, 616) << QSize(480, 560) << QRect(1280, 30, 1024, 738) << QPoint(1516, 40);
        // The available area need not begin at 0, 0. Here the anchor lies above its top, so the
        // height is taken from the area, 30, and not from the anchor.
        QTest::newRow("main window above the panel")
            << QRect(1300, 0, 208, 616) << QSize(480, 560) << QRect(1280, 30, 1024, 738) << QPoint(1516, 30);
    }

    // Clear of the program's other windows where the screen has room.
    void besidePlacementAmongOtherWindows_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QList<QRect>>("occupied");
        QTest::addColumn<QPoint>("expected");
        const QRect designed(383, 29, 208, 616);
        const QRect second(599, 29, 208, 616);  // "Tisch 2" right of the first
        QTest::newRow("nothing in the way") << designed << QSize(480, 560) << QList<QRect>{designed} << QPoint(599, 29);
        // The second table takes the place on the right, and 383 - 8 - 300 = 75 still lies on the
        // screen.
        QTest::newRow("left when the right is taken")
            << designed << QSize(300, 120) << QList<QRect>{designed, second} << QPoint(75, 29);
        // The right is taken, and the left would begin at 383 - 8 - 440 = -65. The spot expected
        // is not the exact neighbour of the second table, which would be 815, 29, but a point
        // close to it with both coordinates multiples of 8.
        QTest::newRow("the nearest free spot when no side is free")
            << designed << QSize(440, 560) << QList<QRect>{designed, second} << QPoint(816, 32);
        QTest::newRow("far from the anchor")
            << QRect(0, 0, 200, 200) << QSize(300, 100)
            << QList<QRect>{QRect(0, 0, 200, 200), QRect(208, 0, 1072, 400), QRect(0, 208, 200, 512)}
            << QPoint(208, 400);
        QTest::newRow("as beside when nothing is free")
            << designed << QSize(480, 560) << QList<QRect>{QRect(0, 0, 1280, 720)} << QPoint(599, 29);
    }

    // The screen is 720 high here, not 1024 as in the rows without other windows, so places cannot
    // be carried over from one table to the other. The anchor is listed among the occupied
    // rectangles as well.
    void besidePlacementAmongOtherWindows()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, frame);
        QFETCH(QList<QRect>, occupied);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1280, 720);
        const QPoint at = BesidePlacement::position(anchor, frame, screen, {occupied.begin(), occupied.end()});
        QCOMPARE(at, expected);
    }

    // No room beside for the whole simulation window (1040 wide): narrowed
    // into the wider free column beside the table, down to its smallest
    // size, rather than over a table.
    void besidePlacementNarrowsWhereNoSpotIsFree()
    {
        const QRect screen(0, 0, 1280, 720);
        const QSize frame(1040, 760);
        const QSize smallest(600, 500);
        const QRect atRight(780, 40, 200, 600);
        // Left of the table there are 780 - 8 = 772 pixels, right of it only 1280 - 988 = 292,
        // less than the smallest width of 600. The height of 760 is cut to the screen's 720, which
        // also moves the top to 0.
        QCOMPARE(BesidePlacement::narrowed(atRight, frame, smallest, screen, {atRight}), QRect(0, 0, 772, 720));
        const QRect atLeft(20, 40, 200, 600);
        // The column on the right begins at 20 + 200 + 8 = 228 and is 1052 wide, so the full 1040
        // is kept and only the height is cut.
        QCOMPARE(BesidePlacement::narrowed(atLeft, frame, smallest, screen, {atLeft}), QRect(228, 0, 1040, 720));
        // The left column holds another table: the right one is too narrow.
        QCOMPARE(BesidePlacement::narrowed(atRight, frame, smallest, screen, {atRight, QRect(100, 0, 200, 600)}),
                 QRect());
        const QRect middle(540, 40, 200, 600);
        // Either side of the middle leaves 532 pixels, under the smallest width. An empty
        // rectangle is the answer for no place, and a caller has to expect it.
        QCOMPARE(BesidePlacement::narrowed(middle, frame, smallest, screen, {middle}), QRect());
    }

    void besidePlacement()
    {
        QFETCH(QRect, anchor);
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(BesidePlacement::position(anchor, frame, available), expected);
    }

    // With the main window at the right edge of the screen, the statistics
    // and the simulation open on the screen, the statistics beside it.
    void windowsBesideStayOnTheScreen()
    {
        const QRect available = form_->screen()->availableGeometry();
        form_->move(available.x() + available.width() - form_->frameGeometry().width(), available.y());
        // The window system may carry out a move later, so the test waits for it before the other
        // windows are opened; they are placed by where the main window stands.
        QTRY_COMPARE(form_->frameGeometry().right(), available.right());
        for (const char* item : {"Statistik1", "Simulation1"}) {
            WindowProbe::child<QAction>(form_.get(), item)->trigger();
        }
        auto* statistics = form_->findChild<QWidget*>(QStringLiteral("StatisticsWindow"));
        QVERIFY(statistics != nullptr && statistics->isVisible());
        QVERIFY2(available.contains(statistics->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(statistics->x()).arg(statistics->y())
                                .arg(statistics->width()).arg(statistics->height())));
        QVERIFY(!statistics->frameGeometry().intersects(form_->frameGeometry()));
        // Looked up among the top level windows and not below this table, because one simulation
        // serves all tables of the program.
        auto* simulation = WindowProbe::topLevel<QWidget>(QStringLiteral("SimulationWindow"));
        QVERIFY(simulation != nullptr && simulation->isVisible());
        const QRect placed = simulation->frameGeometry();
        QVERIFY(placed.left() >= available.left() && placed.top() >= available.top());
        // A simulation window wider than the screen cannot keep its right edge on it. Then only
        // its top left corner is required to be visible.
        if (placed.width() <= available.width()) {
            QVERIFY(placed.right() <= available.right());
        }
    }

    // A second program's window opens beside the first, not on top of it;
    // the number of a window that closed is free again.
    void secondWindowBesideTheFirst()
    {
        const QRect available = form_->screen()->availableGeometry();
        QCOMPARE(form_->pos(), QPoint(383, 29));
        QRect second;
        for (int i = 0; i < 2; ++i) {
            // The table lives for one round of the loop. Its end frees the number it had taken,
            // and the second round has to get the same place again.
            LoneTable other = LoneTable::open();  // another program's table
            // The other table is never shown, so its own frame is not known yet; the shown window
            // lends its frame size, both being of one kind.
            const QRect frame(other->pos(), form_->frameGeometry().size());
            QVERIFY2(!frame.intersects(form_->frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2").arg(frame.x()).arg(frame.y())));
            QVERIFY(frame.left() >= available.left() && frame.right() <= available.right());
            if (i == 1) {
                QCOMPARE(frame, second);  // the same place again
            }
            second = frame;
        }
    }

    // Places are 208 + 8 = 216 pixels apart and are counted from the designed one: first to the
    // right while there is room, then to the left, and at last at the left edge.
    void windowSlotPosition_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1280, 1024);
        QTest::newRow("first, as designed") << 0 << screen << QPoint(383, 29);
        QTest::newRow("first, even on a small screen") << 0 << QRect(0, 0, 800, 600) << QPoint(383, 29);
        QTest::newRow("second, to the right") << 1 << screen << QPoint(599, 29);
        QTest::newRow("fourth, right to the edge") << 3 << screen << QPoint(1031, 29);
        // The fourth window ends at 1031 + 208 = 1239. A further one on the right would begin at
        // 1247 and run over the edge, so the fifth goes to 383 - 216 = 167.
        QTest::newRow("fifth, to the left") << 4 << screen << QPoint(167, 29);
        QTest::newRow("many, at the left edge") << 9 << screen << QPoint(0, 29);
        // On the right it would end at 599 + 208 = 807, beyond 800. The top is 0 because 616
        // pixels are more than the screen is high. The first window keeps its designed place even
        // there.
        QTest::newRow("second, small screen: left") << 1 << QRect(0, 0, 800, 600) << QPoint(167, 0);
    }

    void windowSlotPosition()
    {
        QFETCH(int, number);
        QFETCH(QRect, available);
        QFETCH(QPoint, expected);
        QCOMPARE(WindowSlot::position(number, QPoint(383, 29), QSize(208, 616), available), expected);
    }

    // A click on the board's background puts the focus into the entry field;
    // a click on a visible number or on the counter does not.
    void boardClickFocusesTheEntry()
    {
        play({"1", "2", "3", "4", "5"});
        auto* board = WindowProbe::child<QWidget>(form_.get(), "Panel4");
        auto* reset = WindowProbe::child<QWidget>(form_.get(), "Button4");
        const QPoint visibleOne = WindowProbe::child<QWidget>(board, "Label41")->geometry().center();
        const QPoint counter = WindowProbe::child<QWidget>(board, "Label99")->geometry().center();
        // Only 1 to 5 are marked, so the 6 is hidden. A hidden label takes no clicks, and the
        // click reaches the board beneath it.
        const QPoint hiddenSix = WindowProbe::child<QWidget>(board, "Label46")->geometry().center();

        for (const QPoint& pos : {visibleOne, counter}) {
            // The focus is moved away before each click; otherwise the result of the previous
            // round could pass for the result of this one.
            reset->setFocus();
            WindowProbe::clickAt(board, pos);
            QCOMPARE(QApplication::focusWidget(), reset);
        }
        for (const QPoint& pos : {hiddenSix, QPoint(4, 4)}) {
            reset->setFocus();
            WindowProbe::clickAt(board, pos);
            QCOMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(form_.get(), "Edit1"));
        }
    }

    // "Datei" clicked and closed with Esc: the next number and its Enter go
    // into the entry field, not to the menu bar.
    void menuClosedWithEscapeGivesTheKeyboardBack()
    {
        auto* bar = WindowProbe::child<QMenuBar>(form_.get(), "MainMenu1");
        auto* datei = WindowProbe::child<QMenu>(form_.get(), "Datei1");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(datei->menuAction()).center());
        QTRY_COMPARE(QApplication::activePopupWidget(), datei);
        QTest::keyClick(datei, Qt::Key_Escape);
        QTRY_VERIFY(!datei->isVisible());
        auto* edit = WindowProbe::child<QWidget>(form_.get(), "Edit1");
        // Asks the window and not the application: the window remembers which of its widgets has
        // the focus even while it is not the active one, as may be the case just after a menu
        // closes.
        QTRY_COMPARE(form_->focusWidget(), edit);
        // The keys go to whichever widget has the focus, not straight to the entry field. If the
        // menu bar had kept the keyboard, no coup would be counted.
        QTest::keyClick(form_->focusWidget(), Qt::Key_1);
        QTest::keyClick(form_->focusWidget(), Qt::Key_Return);
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("1"));
        QVERIFY(!datei->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    void menuBarInItsOrder()
    {
        auto* bar = WindowProbe::child<QWidget>(form_.get(), "MainMenu1");
        QStringList captions;
        for (const QAction* action : bar->actions()) {
            captions << action->text();
        }
        QCOMPARE(captions, QStringList({"Datei", " ", "Info"}));
        QCOMPARE(WindowProbe::child<QAction>(form_.get(), "N1")->menu(), nullptr);
        QCOMPARE(WindowProbe::child<QAction>(form_.get(), "Info1")->menu(), nullptr);
        QStringList items;
        for (const QAction* action : WindowProbe::child<QWidget>(form_.get(), "Datei1")->actions()) {
            // A separator is an action too, with an empty text, so one added to the menu would
            // show up in this comparison.
            items << action->text();
        }
        QCOMPARE(items, QStringList({"1. Anfangssaldo eingeben", "2. Letzte Eingabe zurücknehmen", "3. Statistik",
                                     "4. Abende", "5. Limits", "6. Simulation", "7. Neuer Tisch", "Beenden"}));
        QCOMPARE(WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1")->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+Z")));

        // The blank item does nothing.
        const QStringList before = WindowProbe::snapshot(form_.get());
        WindowProbe::child<QAction>(form_.get(), "N1")->trigger();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
    }
};

// Provides main() with a QApplication, which widgets need. The class is declared in a source file
// and not in a header, so the moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
