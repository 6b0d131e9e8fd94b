// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "sim/SimulationRun.h"
#include "stats/EveningLimits.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tavolix {

class ChosenFilesReader;
struct ChosenFile;

// The inputs of the simulation window: where the coups come from (random
// evenings or permanence files), how many, the start balance and the limits.
// Its widgets stand in layout(), which the window places; they are read as
// SimulationRun::Inputs, and the inputs of a result can be shown again.
class SimulationForm : public QObject {
public:
    // `window` parents the file dialog.
    explicit SimulationForm(QWidget* window);

    QFormLayout* layout() const { return layout_; }

    SimulationRun::Inputs inputs() const;
    // Whether the seed field holds a whole number that fits 64 bits: inputs()
    // would read anything else as 0.
    bool seedValid() const;

    // The main window's start balance and limits; the coup limit, when set,
    // as the coups of an evening.
    void setDefaults(std::int32_t startBalance, const EveningLimits& limits);
    // The fields as they were for `in`.
    void show(const SimulationRun::Inputs& in);
    // The permanence files, as the file dialog would choose them: each is
    // read (off this thread), and the player asked which of its ends is the
    // newest; a file that cannot be played is refused with a message.
    // "Abbrechen" keeps the files chosen before. Returns at once.
    void setFiles(const QStringList& files);
    // Files chosen are still being read or asked about.
    bool choosing() const { return choosing_; }
    // While a run is under way no input can be changed: setRunning() locks
    // the choice of the source and the inputs both sources share,
    // updateSource() then those of each source. The window sets its buttons
    // in between, the order in which the focus of a field being locked
    // passes on.
    void setRunning(bool on);
    // Unlocks the inputs of the chosen source, unless a run is under way.
    void updateSource();

private:
    void chooseFiles();
    void newSeed();
    void askOrder(const std::vector<ChosenFile>& read);
    // Takes `files`, each turned round or not.
    void takeFiles(const QStringList& files, const std::vector<bool>& newestFirst);
    void showFiles();

    QWidget* window_;
    QFormLayout* layout_ = nullptr;
    QRadioButton* random_ = nullptr;
    QRadioButton* filesSource_ = nullptr;
    QSpinBox* coups_ = nullptr;
    QSpinBox* evenings_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QPushButton* newSeed_ = nullptr;
    QLabel* filesLabel_ = nullptr;
    QPushButton* chooseFiles_ = nullptr;
    QSpinBox* eveningLength_ = nullptr;
    QSpinBox* startBalance_ = nullptr;
    QSpinBox* lossLimit_ = nullptr;
    QSpinBox* winTarget_ = nullptr;
    QLabel* fileWarnings_ = nullptr;
    ChosenFilesReader* reader_ = nullptr;
    QStringList files_;
    std::vector<bool> newestFirst_;  // one for each file
    // What the reader warned of in each file read, by file and order: for
    // the inputs of a result shown again.
    std::map<std::pair<QString, bool>, QStringList> warnings_;
    bool running_ = false;
    bool choosing_ = false;
};

}  // namespace tavolix
