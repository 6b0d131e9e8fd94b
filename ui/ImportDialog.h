// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QDialog>

#include "journal/EveningJournal.h"
#include "permanence/PermanenceText.h"

class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace tavolix {

// "Permanenz importieren": what a permanence file holds, before it becomes
// evenings. Each session of the file is a row, with the casino, table and
// date its header named, for the player to confirm or fill in; the first
// and last five numbers of the file, and the question which end is the
// newest (no such file says); the start balance the system is played with;
// and what the file may still be wrong about.
class ImportDialog : public QDialog {
    Q_OBJECT

public:
    // `sessions` as the file lists them; `warnings` in German.
    ImportDialog(const QString& path, std::vector<PermanenceSession> sessions, const QStringList& warnings,
                 QWidget* parent = nullptr);

    // The evenings as the player confirmed them, oldest first, imported at
    // `atMs`, each with the file's name.
    std::vector<ImportedEvening> evenings(std::int64_t atMs) const;

    // The parts the player changes, for the tests.
    QTableWidget* sessionTable() const { return table_; }
    QRadioButton* newestFirstChoice() const { return newestFirst_; }
    QSpinBox* startBalanceField() const { return startBalance_; }

    enum Column { Coups, Casino, Table, Date, First, Last, Columns };
    static constexpr int Shown = 5;  // numbers at each end

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The columns as wide as what they hold, the header's captions
    // included: once shown in the dialog's own font, and a column again
    // whenever the player types into one of its cells.
    void fitColumns();

    QString fileName_;
    std::vector<PermanenceSession> sessions_;
    QTableWidget* table_;
    QRadioButton* newestFirst_;
    QSpinBox* startBalance_;
};

}  // namespace tavolix
