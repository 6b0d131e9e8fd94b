// The start-balance dialog, the quit confirmation and the info window, opened
// from the menu of a real main window and driven from a timer while they are
// shown modal.

#include <memory>
#include <tuple>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "Appearance.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "TForm1.h"
#include "WindowProbe.h"

using namespace tavolix;

// Checks the three dialogs owned by the main window, and the menu entries and keys that open them,
// by comparing label texts, focus and whole-window snapshots before and after. A test first
// registers a handler with ModalDriver::onNext and then triggers the action. The call that opens a
// modal dialog comes back only once the dialog is closed, so the handler does the checking and the
// closing in between. Flags such as shown, tested after the call, prove that the handler ran at
// all. The table is reached through form_ and play() from the fixture, and widgets are found by
// object name.
class DialogsTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void dialogsExistHiddenFromTheStart()
    {
        // The dialogs are looked up before any menu action runs, so they have to exist as hidden
        // children of the main window. The tests below rely on this, because a text or focus kept
        // from one opening to the next needs the same dialog object.
        for (const char* name : {"Form2", "Form4", "Form10"}) {
            auto* dialog = WindowProbe::child<QDialog>(form_.get(), name);
            QVERIFY(dialog->isWindow());
            QVERIFY(dialog->isHidden());
        }
        // Every control at its designed place, every text within its window.
        const QList<std::tuple<const char*, const char*, QRect>> places = {
            {"Form2", "Edit1", {48, 24, 121, 21}},   {"Form2", "Button1", {72, 56, 75, 25}},
            {"Form4", "Button1", {40, 24, 81, 25}},  {"Form4", "Button2", {40, 56, 81, 25}},
            {"Form10", "Button1", {56, 80, 75, 25}},
        };
        // The rectangles are x, y, width and height relative to the dialog and must match exactly:
        // Edit1 at 48 with width 121 covers the columns 48 to 168. The widget name is passed on as
        // the failure message, since the comparison alone would not tell which row failed.
        for (const auto& [dialog, name, geometry] : places) {
            QVERIFY2(WindowProbe::child<QWidget>(form_->findChild<QDialog*>(dialog), name)->geometry() == geometry,
                     name);
        }
        for (const char* name : {"Form2", "Form4", "Form10"}) {
            auto* dialog = WindowProbe::child<QDialog>(form_.get(), name);
            // Labels are only required to lie inside their dialog, not to have a fixed size;
            // Label1 of Form2 additionally has its position checked below.
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                QVERIFY2(dialog->rect().contains(label->geometry()), qPrintable(label->text()));
            }
        }
        QCOMPARE(WindowProbe::child<QWidget>(form_.get(), "Form2")->findChild<QLabel*>("Label1")->pos(), QPoint(8, 8));
        QCOMPARE(WindowProbe::text(form_->findChild<QDialog*>("Form2"), "Label1"),
                 QStringLiteral("Bitte geben Sie hier Ihren Anfangssaldo ein:"));
        // inherits() compares class names as text, including the namespace. The same qualified
        // names are given to ModalDriver::onNext in the other tests, so renaming a class or moving
        // it to another namespace means changing these strings too.
        QVERIFY(form_->findChild<QDialog*>("Form2")->inherits("tavolix::TForm2"));
        QVERIFY(form_->findChild<QDialog*>("Form4")->inherits("tavolix::TForm4"));
        QVERIFY(form_->findChild<QDialog*>("Form10")->inherits("tavolix::TForm10"));
    }

    // A start balance typed over the selected "1000": Enter and Escape do not
    // close the dialog, "OK" does. The balance display follows at the next coup.
    void startBalanceAccepted()
    {
        play({"1", "2"});
        bool shown = false;
        // The handler has to be registered before trigger(), which does not return while the
        // dialog is open. Registered afterwards, it would come too late to close anything.
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Anfangssaldo"));
            QVERIFY(dialog->isModal());
            auto* field = WindowProbe::child<QLineEdit>(dialog, "Edit1");
            // Focus may arrive a little after the dialog is shown, so this waits for it instead of
            // checking once.
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->selectedText(), QStringLiteral("1000"));
            // No clearing is needed first: the typed characters replace the selected 1000. Without
            // the selection they would be added to the old text.
            QTest::keyClicks(field, QStringLiteral("+2000"));
            // A plain QDialog is rejected by Escape and lets Enter press its default button, so
            // both keys have to be held back for the dialog to be still visible here.
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        QVERIFY(shown);

        // The start balance label takes over the text as typed, plus sign included, while the
        // current balance in Label36 still reads 1000. The coup count and the column show that the
        // two coups already played are kept.
        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("+2000"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("1000"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("2"));
        // The column lists the newest number first: after 1 and then 2 it reads 2, 1, and a place
        // not yet filled shows two dashes.
        QCOMPARE(WindowProbe::column(form_.get()).mid(0, 3), QStringList({"2", "1", "--"}));
        play({"3"});
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("2000"));
        // Button4 resets the game, and from then on the label shows the balance as a number, so
        // +2000 turns into 2000.
        QTest::mouseClick(WindowProbe::child<QPushButton>(form_.get(), "Button4"), Qt::LeftButton);
        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("2000"));

        // The next opening shows the text last typed, selected; the close box
        // closes the dialog and changes nothing.
        shown = false;
        const QStringList before = WindowProbe::snapshot(form_.get());
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            shown = true;
            auto* field = WindowProbe::child<QLineEdit>(dialog, "Edit1");
            QCOMPARE(field->text(), QStringLiteral("+2000"));
            QCOMPARE(field->selectedText(), QStringLiteral("+2000"));
            // The field is changed before the dialog is closed, so the snapshot comparison
            // afterwards shows that a typed but unconfirmed 5 does not reach the table.
            QTest::keyClicks(field, QStringLiteral("5"));
            dialog->close();
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        QVERIFY(shown);
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
    }

    // A text that is not an integer: the error box, and the dialog stays open
    // with nothing changed, the text selected for typing again.
    void startBalanceRejected()
    {
        play({"1"});
        bool boxSeen = false;
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            auto* field = WindowProbe::child<QLineEdit>(dialog, "Edit1");
            QTest::keyClicks(field, QStringLiteral("abc"));
            // This handler is registered from inside the first one because the click on Button1
            // opens the error box, itself modal, and returns only when the box is gone. That is
            // why boxSeen can be tested right after the click.
            ModalDriver::onNext("QMessageBox", [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                boxSeen = true;
                QCOMPARE(box->text(), QStringLiteral("'abc' ist kein gültiger Integerwert."));
                QCOMPARE(box->windowTitle(), QStringLiteral("Tavolix"));
                QCOMPARE(box->icon(), QMessageBox::Critical);
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
            QVERIFY(boxSeen);
            QVERIFY(dialog->isVisible());
            // With the box closed, the dialog must again be the active modal window, and the
            // rejected text must be selected so that the next typing replaces it.
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            QTRY_COMPARE(QApplication::focusWidget(), field);
            QCOMPARE(field->selectedText(), QStringLiteral("abc"));
            QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("1000"));
            // The handler has to close the dialog itself, since the rejected input leaves it open
            // and trigger() would otherwise not return.
            dialog->close();  // the close box
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        QVERIFY(boxSeen);

        QCOMPARE(WindowProbe::text(form_.get(), "Label30"), QStringLiteral("1000"));
        // The game's own value is checked besides the label, and one more coup is played, because
        // an accepted balance reaches Label36 only with the next coup. A rejected one must not
        // turn up there late.
        QCOMPARE(form_->game().bank().Anfangssaldo(), 1000);
        play({"2"});
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("1000"));
    }

    // A start balance too wide for its designed label is shown whole, never
    // cut off at the left.
    void longBalancesStayReadable()
    {
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            // This is the smallest 32-bit integer, which with its sign is the longest text such a
            // number can have: eleven characters.
            QTest::keyClicks(WindowProbe::child<QLineEdit>(dialog, "Edit1"), QStringLiteral("-2147483648"));
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        });
        WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1")->trigger();
        // One coup is needed before Label36 takes over the new start balance; both value labels
        // then hold the long text.
        play({"1"});
        for (const auto& [captionName, valueName] : {std::pair{"Label28", "Label30"}, std::pair{"Label34", "Label36"}}) {
            auto* caption = WindowProbe::child<QLabel>(form_.get(), captionName);
            auto* value = WindowProbe::child<QLabel>(form_.get(), valueName);
            QCOMPARE(value->text(), QStringLiteral("-2147483648"));
            const int textWidth = value->fontMetrics().horizontalAdvance(value->text());
            QVERIFY2(textWidth <= value->width(), valueName);
            // The right edge stays fixed, so a label that needs more room has to grow to the left,
            // towards its caption. QRect::right() is the last column inside the label, x + width -
            // 1.
            QCOMPARE(value->geometry().right(), 120);
            // The value's text stays clear of its caption's text.
            const int captionEnd = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
            // Computes where the right-aligned text begins. With a text 70 pixels wide it starts
            // at 120 + 1 - 70 = 51, so the caption's text must end before column 51.
            QVERIFY2(value->geometry().right() + 1 - textWidth > captionEnd, valueName);
        }
    }

    // "Weiterspielen", Enter on the remembered button and the close box all go
    // back to the game with nothing changed.
    void quitConfirmationGoesBackToTheGame()
    {
        // Five coups bring the series to the point where the next one changes the balance: the 7
        // played at the end takes it from 1000 to 995. Had a dialog started the game anew, that 7
        // would be a first coup and the balance would still be 1000.
        play({"1", "2", "3", "4", "5"});
        const QStringList before = WindowProbe::snapshot(form_.get());
        QAction* beenden = WindowProbe::child<QAction>(form_.get(), "Beenden1");

        ModalDriver::onNext("tavolix::TForm4", [&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Beenden?"));
            QCOMPARE(WindowProbe::text(dialog, "Label1"), QStringLiteral("Wirklich Beenden?"));
            QTRY_COMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(dialog, "Button1"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "Button2"), Qt::LeftButton);
        });
        beenden->trigger();
        QVERIFY(form_->isVisible());
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);

        // It opens with the focus on "Weiterspielen" now, so Enter goes on.
        ModalDriver::onNext("tavolix::TForm4", [&](QWidget* dialog) {
            QTRY_COMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(dialog, "Button2"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        beenden->trigger();
        // A handler serves one opening only, so each trigger() gets its own, registered after the
        // previous dialog has closed.
        ModalDriver::onNext("tavolix::TForm4", [&](QWidget* dialog) { dialog->close(); });
        beenden->trigger();
        QVERIFY(form_->isVisible());
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);

        // The series goes on where it was.
        play({"7"});
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("995"));
    }

    // At the first opening the focus is on "Beenden": Enter closes the main
    // window, which ends the program.
    void quitConfirmationEnterEnds()
    {
        bool shown = false;
        ModalDriver::onNext("tavolix::TForm4", [&](QWidget* dialog) {
            shown = true;
            // The key goes to whichever widget has the focus, so this tests the initial focus and
            // the button's action together. It needs a window whose Form4 has not been opened
            // before, because after a use of Button2 the focus would start there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        WindowProbe::child<QAction>(form_.get(), "Beenden1")->trigger();
        QVERIFY(shown);
        QVERIFY(!form_->isVisible());
    }

    // "Info" acts from the menu bar at once; "Schließen", Enter and the close
    // box close it, Escape does not.
    void infoWindowOpensFromTheMenuBar()
    {
        play({"1", "2"});
        const QStringList before = WindowProbe::snapshot(form_.get());
        auto* bar = WindowProbe::child<QMenuBar>(form_.get(), "MainMenu1");
        // A menu entry is an action and not a widget, so it cannot be clicked directly. The click
        // goes to the menu bar, at the centre of the area the entry occupies in the bar's own
        // coordinates.
        const QPoint info = bar->actionGeometry(WindowProbe::child<QAction>(form_.get(), "Info1")).center();

        bool shown = false;
        ModalDriver::onNext("tavolix::TForm10", [&](QWidget* dialog) {
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Tavolix 1.0"));
            auto* close = WindowProbe::child<QPushButton>(dialog, "Button1");
            QCOMPARE(close->text(), QStringLiteral("Schließen"));
            QTRY_COMPARE(QApplication::focusWidget(), close);
            for (const char* name : {"Label2", "Label3", "Label4"}) {
                auto* line = WindowProbe::child<QLabel>(dialog, name);
                QVERIFY(!line->text().isEmpty());
                QVERIFY(dialog->rect().contains(line->geometry()));
                // A text that has grown longer could still fit the window and yet run under the
                // button, so overlap is checked separately.
                QVERIFY(!line->geometry().intersects(close->geometry()));
            }
            QTest::keyClick(close, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(close, Qt::LeftButton);
        });
        QTest::mouseClick(bar, Qt::LeftButton, {}, info);
        QVERIFY(shown);

        ModalDriver::onNext("tavolix::TForm10", [&](QWidget*) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        WindowProbe::child<QAction>(form_.get(), "Info1")->trigger();
        ModalDriver::onNext("tavolix::TForm10", [&](QWidget* dialog) { dialog->close(); });
        WindowProbe::child<QAction>(form_.get(), "Info1")->trigger();
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
    }

    // Alt+D and F10 open "Datei" under its caption with the first item
    // chosen; Esc closes it, and the number begun in the entry field goes
    // on where it stood.
    void menuKeysOpenDatei_data()
    {
        // The column type has to match the type fetched in the test exactly, which is why the bare
        // F10 key is wrapped in a QKeyCombination. Alt combined with D already has that type.
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Alt+D") << (Qt::ALT | Qt::Key_D);
        QTest::newRow("F10") << QKeyCombination(Qt::Key_F10);
    }

    void menuKeysOpenDatei()
    {
        QFETCH(QKeyCombination, key);
        play({"1", "2"});
        auto* bar = WindowProbe::child<QMenuBar>(form_.get(), "MainMenu1");
        auto* datei = WindowProbe::child<QMenu>(form_.get(), "Datei1");
        auto* edit = WindowProbe::child<QLineEdit>(form_.get(), "Edit1");
        // The digit is left without Enter, so the snapshot and the later typing can show that the
        // menu neither enters nor clears it.
        QTest::keyClicks(edit, QStringLiteral("3"));
        const QStringList before = WindowProbe::snapshot(form_.get());

        QTest::keyClick(edit, key.key(), key.keyboardModifiers());
        QTRY_COMPARE(QApplication::activePopupWidget(), datei);
        const QPoint under = bar->mapToGlobal(bar->actionGeometry(datei->menuAction()).bottomLeft());
        // bottomLeft() is still the last pixel row inside the entry, so a menu starting directly
        // below it already differs by 1 in y. The limits leave a pixel of play beyond that.
        QVERIFY(qAbs(datei->x() - under.x()) <= 1 && qAbs(datei->y() - under.y()) <= 2);
        QCOMPARE(datei->activeAction(), WindowProbe::child<QAction>(form_.get(), "Anfangssaldoeingeben1"));
        QTest::keyClick(datei, Qt::Key_Escape);
        QTRY_VERIFY(!datei->isVisible());
        QTRY_COMPARE(form_->focusWidget(), edit);
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
        QTest::keyClicks(edit, QStringLiteral("4"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The 4 typed after the menu closes joins the waiting 3, giving one coup with 34 at the
        // top of the column. A cleared field would have given 4.
        QCOMPARE(WindowProbe::column(form_.get()).first(), QStringLiteral("34"));
    }

    // Enter takes the item the key chose.
    void menuKeyThenEnterTakesTheFirstItem()
    {
        bool shown = false;
        // The handler is registered before the menu opens because Enter on the item opens the
        // dialog at once, and that key click returns only after the dialog has closed.
        ModalDriver::onNext("tavolix::TForm2", [&](QWidget* dialog) {
            shown = true;
            dialog->close();
        });
        QTest::keyClick(WindowProbe::child<QWidget>(form_.get(), "Edit1"), Qt::Key_F10);
        QTRY_COMPARE(QApplication::activePopupWidget(), WindowProbe::child<QWidget>(form_.get(), "Datei1"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        QVERIFY(shown);
    }

    // Alt+I opens the info window as a click on "Info" does; the table is
    // as it was after it.
    void altIOpensTheInfoWindow()
    {
        play({"1", "2"});
        const QStringList before = WindowProbe::snapshot(form_.get());
        bool shown = false;
        ModalDriver::onNext("tavolix::TForm10", [&](QWidget* dialog) {
            shown = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        });
        // The key is sent to the entry field, where a player's focus is during the game, so the
        // shortcut must work from there without putting an i into the field.
        QTest::keyClick(WindowProbe::child<QWidget>(form_.get(), "Edit1"), Qt::Key_I, Qt::AltModifier);
        QVERIFY(shown);
        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
        QTRY_COMPARE(QApplication::focusWidget(), WindowProbe::child<QWidget>(form_.get(), "Edit1"));
        play({"5"});
        // The count goes from 2 to 3, so the coups before the info window still belong to the
        // running game.
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("3"));
    }

    // Coming back from a dialog or from another application does not start
    // the game anew.
    void startUpRunsOnce()
    {
        play({"1", "2", "3", "4", "5"});
        const QStringList before = WindowProbe::snapshot(form_.get());

        // A second top-level window stands in for another application: activating it and then the
        // main window makes the table lose and regain activation, which must not run the start-up
        // again.
        QWidget other;
        other.show();
        activate(&other);
        activate(form_.get());
        ModalDriver::onNext("tavolix::TForm10", [&](QWidget* dialog) { dialog->close(); });
        WindowProbe::child<QAction>(form_.get(), "Info1")->trigger();
        // Waits until the main window is active again after the dialog, so that whatever
        // activation sets off has had its chance before the snapshot is compared.
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));

        QCOMPARE(WindowProbe::snapshot(form_.get()), before);
        play({"7"});
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("6"));
        QCOMPARE(WindowProbe::text(form_.get(), "Label36"), QStringLiteral("995"));
    }

private:
    // Activation is only a request to the window system and is granted later, so the helper waits
    // until the window really is active before the next step.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
};

// Creates the QApplication and runs the private slots as tests, calling menuKeysOpenDatei once per
// row of its _data function. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
