// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QDialog>

#include "journal/EveningJournal.h"

class QLineEdit;

namespace tavolix {

// "Limits": the player's loss limit, win target and number of coups for the
// evening, each a whole number of at least 1 or empty for none. "OK" checks
// every field and refuses a bad one with an error box, changing nothing;
// "Abbrechen" and Escape leave the limits as they were. The limits are kept
// for the next evenings in the settings.
class EveningLimitsDialog : public QDialog {
    Q_OBJECT

public:
    explicit EveningLimitsDialog(QWidget* parent);

    // The limits in force; the fields show them when the dialog opens.
    const EveningLimits& limits() const { return limits_; }
    void setLimits(const EveningLimits& limits);

    // The limits kept in the settings (none when nothing was kept or the
    // settings hold something else).
    static EveningLimits saved();
    static void save(const EveningLimits& limits);

    // A field's text as a limit: nothing for an empty text, else a whole
    // number of at least 1 (blanks around it allowed); the error message
    // for anything else.
    struct Parsed {
        std::optional<std::int64_t> value;
        QString error;
    };
    static Parsed parse(const QString& field, const QString& text);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* loss_;
    QLineEdit* target_;
    QLineEdit* coups_;
    EveningLimits limits_;
};

}  // namespace tavolix
