// SPDX-License-Identifier: GPL-3.0-or-later
// The limits of the evening at the window: the dialog that sets them, the
// question after the coup that reaches one, and the limits kept for the next
// start.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "EveningLimitsDialog.h"
#include "LimitQuestion.h"
#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "StatisticsWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"

using namespace tavolix;

namespace {

struct Fields {
    QString loss, target, coups;
};

// Opens "Datei" -> "5. Limits", fills the fields and presses "OK"; when the
// dialog refuses, the error box's text goes to `error` and the dialog is
// cancelled.
void setLimits(TForm1* form, const Fields& fields, QString* error = nullptr)
{
    ModalDriver::onNext("tavolix::EveningLimitsDialog", [&](QWidget* dialog) {
        WindowProbe::child<QLineEdit>(dialog, "LossLimit")->setText(fields.loss);
        WindowProbe::child<QLineEdit>(dialog, "WinTarget")->setText(fields.target);
        WindowProbe::child<QLineEdit>(dialog, "CoupLimit")->setText(fields.coups);
        if (error != nullptr) {
            ModalDriver::onNext("QMessageBox", [&](QWidget* box) {
                *error = static_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            });
        }
        QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "LimitsOk"), Qt::LeftButton);
        if (dialog->isVisible()) {
            QTest::mouseClick(WindowProbe::child<QPushButton>(dialog, "LimitsCancel"), Qt::LeftButton);
        }
    });
    WindowProbe::child<QAction>(form, "Limits1")->trigger();
    // Back at the table: the entry field has the keyboard.
    QTRY_VERIFY(form->isActiveWindow());
    WindowProbe::child<QLineEdit>(form, "Edit1")->setFocus();
}

}  // namespace

class LimitsTest : public MainWindowFixture {
    Q_OBJECT

private Q_SLOTS:
    // Anything but a whole number from 1 is refused with a German message
    // naming the text and the field, and changes nothing; the limits set are
    // kept for the next start.
    void dialogRefusesAndKeeps()
    {
        setLimits(form_.get(), {QStringLiteral("200"), QString(), QStringLiteral("300")});
        const struct {
            Fields fields;
            const char* quoted;
        } bad[] = {
            {{QStringLiteral("0"), {}, {}}, "„0“ ist als Verlustgrenze nicht möglich"},
            {{QStringLiteral("-5"), {}, {}}, "„-5“ ist als Verlustgrenze nicht möglich"},
            {{{}, QStringLiteral("1,5"), {}}, "„1,5“ ist als Gewinnziel nicht möglich"},
            {{{}, {}, QStringLiteral("zehn")}, "„zehn“ ist als Coup-Zahl nicht möglich"},
            {{{}, {}, QStringLiteral("99999999999")}, "„99999999999“ ist als Coup-Zahl nicht möglich"},
        };
        for (const auto& b : bad) {
            QString error;
            setLimits(form_.get(), b.fields, &error);
            QVERIFY2(error.startsWith(QString::fromUtf8(b.quoted)), qPrintable(error));
            QVERIFY(error.contains(QStringLiteral("ganze Zahl ab 1")));
        }
        auto* dialog = WindowProbe::child<EveningLimitsDialog>(form_.get(), "EveningLimits");
        QCOMPARE(dialog->limits(), (EveningLimits{200, std::nullopt, 300}));

        // A restart reads them back; blanks around a number are fine, an
        // empty field is no limit.
        setLimits(form_.get(), {QStringLiteral(" 150 "), QStringLiteral("80"), QString()});
        form_.reset();
        form_ = WindowProbe::openMainWindow();
        QCOMPARE(EveningLimitsDialog::saved(), (EveningLimits{150, 80, std::nullopt}));
        ModalDriver::onNext("tavolix::EveningLimitsDialog", [](QWidget* dialog) {
            QCOMPARE(WindowProbe::child<QLineEdit>(dialog, "LossLimit")->text(), QStringLiteral("150"));
            QCOMPARE(WindowProbe::child<QLineEdit>(dialog, "WinTarget")->text(), QStringLiteral("80"));
            QCOMPARE(WindowProbe::child<QLineEdit>(dialog, "CoupLimit")->text(), QString());
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        WindowProbe::child<QAction>(form_.get(), "Limits1")->trigger();
        setLimits(form_.get(), {});
    }

    // The coup that reaches a limit brings one question, after its result
    // is shown; the next coups bring none; an undo back across that coup
    // takes the question away, and the coup again brings it again. Several
    // limits reached by one coup: the loss limit speaks.
    void questionOnceAtTheCoupThatReachesIt()
    {
        setLimits(form_.get(), {QStringLiteral("5"), QString(), QStringLiteral("6")});
        play({"1", "2", "3", "4", "5"});
        QVERIFY(!asking());
        play({"7"});  // a bet of 5 lost: -5 after 6 coups, both limits at once
        QVERIFY(question()->isVisible());
        QCOMPARE(question()->text(), QStringLiteral("Verlustgrenze erreicht: \u22125 Stücke nach 6 Coups. "
                                                    "Heute hier aufhören?"));
        clickButton("PlayOnAtLimit");
        QVERIFY(!question()->isVisible());
        QVERIFY(form_->isVisible());
        play({"9", "10"});
        QVERIFY(!question()->isVisible());

        auto* undo = WindowProbe::child<QAction>(form_.get(), "LetzteEingabezuruecknehmen1");
        undo->trigger();
        undo->trigger();
        play({"9"});
        QVERIFY(!question()->isVisible());  // the coup that reached it still stands
        for (int i = 0; i < 2; ++i) {
            undo->trigger();
        }
        QVERIFY(!asking());
        edit()->clear();
        play({"7"});
        QVERIFY(question()->isVisible());
        clickButton("PlayOnAtLimit");

        auto* statistics = [&] {
            WindowProbe::child<QAction>(form_.get(), "Statistik1")->trigger();
            return form_->findChild<StatisticsWindow*>();
        }();
        QCOMPARE(WindowProbe::text(statistics, "LossLimit"), QStringLiteral("erreicht"));
        QCOMPARE(WindowProbe::text(statistics, "WinTarget"), QStringLiteral("–"));
        QCOMPARE(WindowProbe::text(statistics, "CoupLimit"), QStringLiteral("erreicht"));
        setLimits(form_.get(), {QStringLiteral("20"), QStringLiteral("30"), QString()});
        QCOMPARE(WindowProbe::text(statistics, "LossLimit"), QStringLiteral("noch 15 Stücke"));
        QCOMPARE(WindowProbe::text(statistics, "WinTarget"), QStringLiteral("noch 35 Stücke"));
        // One left: in the singular.
        setLimits(form_.get(), {QStringLiteral("6"), QString(), QStringLiteral("7")});
        QCOMPARE(WindowProbe::text(statistics, "LossLimit"), QStringLiteral("noch 1 Stück"));
        QCOMPARE(WindowProbe::text(statistics, "CoupLimit"), QStringLiteral("noch 1 Coup"));
        setLimits(form_.get(), {});
    }

    // The numbers typed on after the coup that reached a limit go into the
    // entry field and are played, Enter included: the question takes no
    // key, and stays until it is clicked.
    void numbersTypedOnAreNotSwallowedByTheQuestion()
    {
        setLimits(form_.get(), {QString(), QString(), QStringLiteral("10")});
        play({"1", "2", "3", "4", "5", "7", "3", "8", "6", "9"});
        QVERIFY(question()->isVisible());
        QVERIFY2(question()->text().startsWith(QStringLiteral("Coup-Limit erreicht: ")), qPrintable(question()->text()));
        QVERIFY2(question()->text().endsWith(QStringLiteral(" nach 10 Coups. Heute hier aufhören?")),
                 qPrintable(question()->text()));
        QCOMPARE(QApplication::focusWidget(), edit());
        play({"12"});
        QCOMPARE(WindowProbe::text(form_.get(), "Label99"), QStringLiteral("11"));
        QCOMPARE(form_->session().coups().back().number, 12);
        QCOMPARE(edit()->text(), QString());
        QVERIFY(question()->isVisible());
        QVERIFY(form_->isVisible());
        setLimits(form_.get(), {});
    }

    // A limit reached after one coup names it in the singular.
    void questionAfterOneCoup()
    {
        setLimits(form_.get(), {QString(), QString(), QStringLiteral("1")});
        play({"8"});
        QCOMPARE(question()->text(), QStringLiteral("Coup-Limit erreicht: 0 Stücke nach 1 Coup. Heute hier aufhören?"));
        clickButton("PlayOnAtLimit");
        setLimits(form_.get(), {});
    }

    // "Aufhören" ends the evening as "Beenden" does.
    void stopEndsTheEvening()
    {
        setLimits(form_.get(), {QString(), QString(), QStringLiteral("2")});
        play({"8", "11"});
        QCOMPARE(question()->text(), QStringLiteral("Coup-Limit erreicht: 0 Stücke nach 2 Coups. Heute hier aufhören?"));
        clickButton("StopAtLimit");
        QVERIFY(!form_->isVisible());
        EveningLimitsDialog::save({});
    }

private:
    QLineEdit* edit() const { return WindowProbe::child<QLineEdit>(form_.get(), "Edit1"); }
    LimitQuestion* question() const { return WindowProbe::child<LimitQuestion>(form_.get(), "LimitQuestion"); }
    // Whether a limit question is on the screen (there is none before the
    // first limit is reached).
    bool asking() const
    {
        const auto* found = form_->findChild<LimitQuestion*>(QStringLiteral("LimitQuestion"));
        return found != nullptr && found->isVisible();
    }
    void clickButton(const char* name) const
    {
        QTest::mouseClick(WindowProbe::child<QPushButton>(question(), name), Qt::LeftButton);
    }
};

QTEST_MAIN(LimitsTest)
#include "LimitsTest.moc"
