// SPDX-License-Identifier: GPL-3.0-or-later
#include "EveningLimitsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "Appearance.h"
#include "ErrorBox.h"

namespace tavolix {

namespace {

// Lets the player edit three optional limits and keeps them in the settings. Text is the common
// form: text() writes a limit as digits or as an empty string, and parse() reads both the fields
// and the stored values back under the same rules. setLimits() only stores, showEvent() fills the
// fields, and accept() takes over, saves and closes once the fields have passed. saved() and
// save() are static and work without a dialog.
const char* const LossKey = "limits/loss";
const char* const TargetKey = "limits/target";
const char* const CoupsKey = "limits/coups";

// QSettings can be neither copied nor moved. Returning it by value works because the object is
// built directly in the caller's variable, so the return statement must go on creating it in
// place.
QSettings settings()
{
    // $XDG_CONFIG_HOME/tavolix/tavolix.conf on Linux, the registry under
    // HKEY_CURRENT_USER\Software\tavolix\tavolix on Windows; the tests
    // choose a file of their own through the default format.
    return QSettings(QSettings::defaultFormat(), QSettings::UserScope, QStringLiteral("tavolix"), QStringLiteral("tavolix"));
}

QString text(const std::optional<std::int64_t>& value)
{
    return value ? QString::number(*value) : QString();
}

}  // namespace

EveningLimitsDialog::EveningLimitsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EveningLimits"));
    setWindowTitle(QStringLiteral("Limits"));
    setFont(Appearance::windowFont());
    setModal(true);

    const auto field = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setPlaceholderText(QStringLiteral("keine"));
        // Leaves room for the ten digits parse() accepts and two blanks around them.
        edit->setMaxLength(12);
        return edit;
    };
    loss_ = field("LossLimit");
    target_ = field("WinTarget");
    coups_ = field("CoupLimit");

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Verlustgrenze (Stücke):"), loss_);
    form->addRow(QStringLiteral("Gewinnziel (Stücke):"), target_);
    form->addRow(QStringLiteral("Coups:"), coups_);

    auto* hint = new QLabel(QStringLiteral("Leer lassen für keine Grenze. Tavolix meldet sich einmal, "
                                           "wenn ein Coup eine Grenze erreicht."),
                            this);
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("LimitsOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("LimitsCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &EveningLimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EveningLimitsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

// Does not touch the fields: a dialog that is already visible goes on showing the old texts until
// it is shown again.
void EveningLimitsDialog::setLimits(const EveningLimits& limits)
{
    limits_ = limits;
}

void EveningLimitsDialog::showEvent(QShowEvent* event)
{
    // Filled on every showing, so that texts left over from a cancelled opening do not come back.
    loss_->setText(text(limits_.lossLimit));
    target_->setText(text(limits_.winTarget));
    coups_->setText(text(limits_.coupLimit));
    QDialog::showEvent(event);
    loss_->setFocus();
    loss_->selectAll();
}

EveningLimitsDialog::Parsed EveningLimitsDialog::parse(const QString& field, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    // Ten digits are at most 9999999999, which fits a 64-bit number, so the conversion below
    // cannot overflow.
    bool digits = trimmed.size() <= 10;
    for (const QChar c : trimmed) {
        // Compared with '0' to '9' directly, so signs, separators and the digits of other scripts
        // are refused: "-5" and "1.000" fail, while "007" passes and becomes 7.
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    const qlonglong value = digits ? trimmed.toLongLong() : 0;
    if (!digits || !EveningLimits::playerValue(value)) {
        // Keeps the message readable for a long text: beyond 40 characters it shows the first 40
        // and an ellipsis.
        const QString shown = trimmed.size() > 40 ? trimmed.left(40) + QStringLiteral("…") : trimmed;
        return {std::nullopt, QStringLiteral("„%1“ ist als %2 nicht möglich: bitte eine ganze Zahl ab 1 "
                                             "(höchstens %3) eingeben, oder das Feld leer lassen für keine Grenze")
                                  .arg(shown, field)
                                  .arg(EveningLimits::Largest)};
    }
    return {value, {}};
}

void EveningLimitsDialog::accept()
{
    const struct {
        QLineEdit* edit;
        const char* name;
        std::optional<std::int64_t> EveningLimits::*member;
    } fields[] = {
        {loss_, "Verlustgrenze", &EveningLimits::lossLimit},
        {target_, "Gewinnziel", &EveningLimits::winTarget},
        {coups_, "Coup-Zahl", &EveningLimits::coupLimit},
    };
    // Collected in a copy, so that limits_ stays whole when a later field is refused: with a good
    // loss limit and a bad coup number, neither is taken over.
    EveningLimits limits;
    for (const auto& f : fields) {
        const Parsed parsed = parse(QString::fromUtf8(f.name), f.edit->text());
        if (!parsed.error.isEmpty()) {
            ErrorBox::show(this, parsed.error);
            f.edit->setFocus();
            f.edit->selectAll();
            return;  // nothing changes
        }
        limits.*f.member = parsed.value;
    }
    limits_ = limits;
    save(limits_);
    QDialog::accept();
}

EveningLimits EveningLimitsDialog::saved()
{
    QSettings kept = settings();
    EveningLimits limits;
    const struct {
        const char* key;
        std::optional<std::int64_t> EveningLimits::*member;
    } keys[] = {{LossKey, &EveningLimits::lossLimit},
                {TargetKey, &EveningLimits::winTarget},
                {CoupsKey, &EveningLimits::coupLimit}};
    for (const auto& k : keys) {
        // A key that was never written gives an empty text and so no limit. The field name is
        // empty because the message is not shown; an unusable value costs only its own limit, and
        // the other keys are still read.
        const Parsed parsed = parse(QString(), kept.value(QLatin1String(k.key)).toString());
        if (parsed.error.isEmpty()) {
            limits.*k.member = parsed.value;
        }
    }
    return limits;
}

void EveningLimitsDialog::save(const EveningLimits& limits)
{
    QSettings kept = settings();
    // A limit that is not set is written as an empty text, which replaces an older number;
    // skipping it would bring the old limit back at the next start.
    kept.setValue(QLatin1String(LossKey), text(limits.lossLimit));
    kept.setValue(QLatin1String(TargetKey), text(limits.winTarget));
    kept.setValue(QLatin1String(CoupsKey), text(limits.coupLimit));
    kept.sync();
}

}  // namespace tavolix
