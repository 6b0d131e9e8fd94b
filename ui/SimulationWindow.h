// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include "sim/SimulationRun.h"
#include "stats/EveningLimits.h"

class QBoxLayout;
class QLabel;
class QLayout;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace tavolix {

class SimulationCharts;
class SimulationFigures;
class SimulationForm;
class SimulationRunner;

// "Simulation": plays many evenings of random coups, or permanence files cut
// into evenings, with the simulator's own code on every core, in the
// background, and shows how the evenings' net results spread, five of their
// balance paths and the figures. The main window stays usable meanwhile.
// Enter starts a run, Esc cancels one and otherwise closes the window.
class SimulationWindow : public QDialog {
    Q_OBJECT

public:
    explicit SimulationWindow(QWidget* parent = nullptr);
    ~SimulationWindow() override;

    // The start balance and limits of the main window, as defaults: the coup
    // limit, when set, as the coups of an evening. While the window shows a
    // result, it keeps the inputs of that result instead: figures never stand
    // beside inputs that did not produce them.
    void setDefaults(std::int32_t startBalance, const EveningLimits& limits);
    // The permanence files, as the file dialog would choose them: read, and
    // the player asked which end of each is the newest (SimulationForm).
    // Returns at once; choosingFiles() until the files are taken or not.
    void setFiles(const QStringList& files);
    bool choosingFiles() const;

    SimulationRun::Inputs inputs() const;
    bool running() const;
    // The last run that ended, none while one runs or after a cancelled one.
    const std::optional<SimulationRun::Result>& result() const { return result_; }
    // The inputs of that run.
    const SimulationRun::Inputs& resultInputs() const { return resultInputs_; }
    // What the window last told the player below the inputs.
    QString message() const;
    // Whether the charts stand beside the inputs (the window is wide enough
    // for both) or under them.
    bool chartsBeside() const;

    // "Start": checks the inputs and starts the run.
    void start();
    // "Abbrechen": stops the run; nothing of it is kept. Returns at once: the
    // run ends in the background.
    void cancel();
    // Writes the figures as JSON to `path` and the two charts as PNG beside
    // it; false after a message.
    bool saveTo(const QString& path);

Q_SIGNALS:
    // A run ended: with a result, an error or cancelled.
    void runEnded();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void save();
    void showProgress(std::uint64_t done, std::uint64_t total, double seconds);
    void finish(const std::shared_ptr<SimulationRun::Outcome>& outcome);
    void showResult();
    void setRunning(bool on);
    void tell(const QString& text, bool error);

    QScrollArea* scroll_ = nullptr;
    QBoxLayout* page_ = nullptr;
    QLayout* left_ = nullptr;
    SimulationForm* form_ = nullptr;
    QPushButton* startButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* message_ = nullptr;
    std::unique_ptr<SimulationFigures> figures_;
    std::unique_ptr<SimulationCharts> charts_;
    SimulationRunner* runner_ = nullptr;

    SimulationRun::Inputs runInputs_;
    SimulationRun::Inputs resultInputs_;
    std::optional<SimulationRun::Result> result_;
};

}  // namespace tavolix
