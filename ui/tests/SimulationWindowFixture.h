// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "MainWindowFixture.h"
#include "ModalDriver.h"
#include "SimulationWindow.h"
#include "TForm1.h"
#include "WindowProbe.h"

// The fixture of the simulation window's tests: the window opened from the
// menu, its inputs filled in, files chosen with the boxes that follow
// answered, and runs waited for.

namespace tavolix::simulation_test {

// What the window is given; an empty file list means random evenings.
struct Setup {
    int coups = 300;
    int evenings = 10000;
    QString seed = QStringLiteral("1");
    QStringList files;
    int startBalance = 1000;
    int loss = 0;  // 0: none
    int target = 0;
};

inline Setup randomEvenings(int coups, int evenings, const char* seed = "1")
{
    return Setup{coups, evenings, QString::fromLatin1(seed), {}, 1000, 0, 0};
}

inline QJsonObject withoutTiming(QJsonObject object)
{
    object.remove(QStringLiteral("seconds"));
    object.remove(QStringLiteral("coups_per_second"));
    return object;
}

// tavolix-sim's figures (--json), without timing; empty when it failed.
inline QJsonObject commandLineFigures(QStringList arguments)
{
    QProcess sim;
    sim.start(QStringLiteral(TAVOLIX_SIM), arguments << "--json" << "--quiet");
    if (!sim.waitForFinished(100'000) || sim.exitCode() != 0) {
        return {};
    }
    return withoutTiming(QJsonDocument::fromJson(sim.readAllStandardOutput()).object());
}

inline QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content)
{
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        return {};
    }
    return file.fileName();
}

// One number a line.
inline QByteArray listed(const QList<int>& numbers)
{
    QByteArray text;
    for (const int n : numbers) {
        text += QByteArray::number(n) + '\n';
    }
    return text;
}

inline QList<int> randomNumbers(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<int> numbers;
    for (int i = 0; i < count; ++i) {
        numbers << static_cast<int>(random.bounded(37));
    }
    return numbers;
}

// How a box about a file chosen is answered: a button pressed by its name,
// or a key.
struct Reply {
    const char* box;  // its object name
    const char* button = nullptr;
    Qt::Key key = Qt::Key_unknown;
};

const Reply OldestByEnter{"PermanenceOrder", nullptr, Qt::Key_Return};
const Reply NewestFirst{"PermanenceOrder", "NewestFirst"};
const Reply CancelByEsc{"PermanenceOrder", nullptr, Qt::Key_Escape};
const Reply ErrorClosed{"ErrorBox", nullptr, Qt::Key_Return};


}  // namespace tavolix::simulation_test

Q_DECLARE_METATYPE(tavolix::simulation_test::Setup)
Q_DECLARE_METATYPE(tavolix::simulation_test::Reply)

namespace tavolix::simulation_test {

class SimulationWindowFixture : public MainWindowFixture {
protected:
    SimulationWindow* window_ = nullptr;

    // "Datei" -> "6. Simulation".
    void windowOpened() override
    {
        WindowProbe::child<QAction>(form_.get(), "Simulation1")->trigger();
        window_ = WindowProbe::topLevel<SimulationWindow>(QStringLiteral("SimulationWindow"));
    }

    template <class T>
    T* field(const char* name)
    {
        return WindowProbe::child<T>(window_, QString::fromLatin1(name));
    }

    void fill(const Setup& setup)
    {
        const bool random = setup.files.isEmpty();
        field<QRadioButton>(random ? "SourceRandom" : "SourceFiles")->setChecked(true);
        field<QSpinBox>(random ? "CoupsPerEvening" : "EveningLength")->setValue(setup.coups);
        field<QSpinBox>("Evenings")->setValue(setup.evenings);
        field<QLineEdit>("Seed")->setText(setup.seed);
        if (setup.files.isEmpty()) {
            window_->setFiles({});
        } else {
            choose(setup.files, QList<Reply>(setup.files.size(), OldestByEnter));
        }
        field<QSpinBox>("StartBalance")->setValue(setup.startBalance);
        field<QSpinBox>("LossLimit")->setValue(setup.loss);
        field<QSpinBox>("WinTarget")->setValue(setup.target);
    }

    // Chooses `files` as the file dialog would, answering the boxes that
    // follow in turn; `texts` receives what each said. Waits until the
    // choice is taken or dropped. The files are read before the first box
    // comes: up to a few seconds for the long ones in a build with the
    // sanitizers on a busy machine.
    void choose(const QStringList& files, const QList<Reply>& replies, QStringList* texts = nullptr)
    {
        answer(replies, texts);
        window_->setFiles(files);
        QTRY_VERIFY_WITH_TIMEOUT(!window_->choosingFiles(), 60'000);
    }

    void answer(QList<Reply> replies, QStringList* texts)
    {
        if (replies.isEmpty()) {
            return;
        }
        const Reply reply = replies.takeFirst();
        ModalDriver::onNext("QMessageBox", [this, reply, replies, texts](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            QCOMPARE(box->objectName(), QString::fromLatin1(reply.box));
            if (texts) {
                *texts << box->text();
            }
            if (reply.button) {
                QTest::mouseClick(WindowProbe::child<QPushButton>(box, QString::fromLatin1(reply.button)),
                                  Qt::LeftButton);
            } else {
                QTest::keyClick(box, reply.key);
            }
            QVERIFY(!box->isVisible());
            answer(replies, texts);  // the next box opens once this one has closed
        }, 60);
    }

    // The figures of the window's last result as the command line writes
    // them, without timing.
    QJsonObject windowFigures()
    {
        QJsonObject figures =
            QJsonDocument::fromJson(QByteArray::fromStdString(
                                        SimulationRun::json(*window_->result(), window_->resultInputs())))
                .object();
        figures.remove(QStringLiteral("inputs"));
        return withoutTiming(figures);
    }

    // Enter in a field starts the run ("Start" is the default button);
    // waits until it ends.
    void startAndWait()
    {
        QSignalSpy ended(window_, &SimulationWindow::runEnded);
        QTest::keyClick(field<QSpinBox>("StartBalance"), Qt::Key_Return);
        if (window_->running()) {
            QVERIFY(ended.wait(100'000));
        }
    }
};

}  // namespace tavolix::simulation_test
