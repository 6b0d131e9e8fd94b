// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

#include <QWidget>

#include "journal/EveningJournal.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tavolix {

// The player's past evenings, newest first, as the journal holds them: date,
// start and end, coups, bets, hits, pieces staked and won, net result and
// final balance. A chosen evening can be saved as a permanence file for the
// simulator, or deleted after a question.
class EveningsWindow : public QWidget {
    Q_OBJECT

public:
    explicit EveningsWindow(std::filesystem::path folder, QWidget* parent = nullptr);

    // Reads the evenings from the journal again.
    void reload();

    // The evening chosen in the list, if any.
    std::optional<std::int64_t> chosenEvening() const;
    // Writes the chosen evening as a permanence file; false, after an error
    // box, when that failed.
    bool savePermanence(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // "Permanenz speichern…": a file dialog, then savePermanence().
    void savePermanenceClicked();
    // "Löschen…": asks, then deletes the chosen evening.
    void deleteClicked();
    void choiceChanged();
    // The journal, opened when first needed; null after an error box.
    EveningJournal* journal();

    std::filesystem::path folder_;
    std::unique_ptr<EveningJournal> journal_;
    std::vector<EveningSummary> evenings_;

    QTableWidget* table_;
    QLabel* status_;
    QPushButton* save_;
    QPushButton* delete_;
};

}  // namespace tavolix
