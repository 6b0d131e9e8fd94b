// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableWidgets.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPalette>

#include "Appearance.h"
#include "BoardPanel.h"
#include "EntryField.h"
#include "PushButton.h"
#include "RaisedPanel.h"
#include "ValueLabel.h"

namespace tavolix {

namespace {

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    // draw() comes here for each permanence cell at every redraw. Comparing first avoids setting a
    // palette, and the update that goes with it, when the colour is the same; the other colours of
    // the label stay as they are.
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

// A label that sizes itself to its text.
QLabel* autoLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QColor& colour, const QPoint& pos)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    setTextColour(label, colour);
    label->move(pos);
    // Comes after the font is set, since the size follows from text and font together.
    label->adjustSize();
    return label;
}

// A label of fixed size that aligns its text in it.
QLabel* fixedLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                   const QColor& colour, const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    setTextColour(label, colour);
    label->setAlignment(alignment);
    label->setGeometry(geometry);
    return label;
}

QString number(std::int64_t value)
{
    return QString::number(value);
}

QString cellText(Number value)
{
    return QString::fromStdString(RouletteTable::cellText(value));
}

QColor windowText()
{
    // The application's text colour at the moment of the call. A label given this colour keeps it
    // until setTextColour() is called for it again.
    return QGuiApplication::palette().color(QPalette::WindowText);
}

}  // namespace

TableWidgets::TableWidgets(QWidget* client)
{
    buildEntryRow(client);
    buildPermanenceColumn(client);
    buildBetPanel(client);  // before the board, which lies above it and covers it
    buildBoard(client);
    buildCredit(client);
    buildBalancePanel(client);

    // The order is set by hand because it differs from the order of creation: entry field, "OK",
    // "Vordergrund", "Hintergrund", and "Reset" last, though "Reset" is made together with the
    // entry row. It must follow the build calls, as two of the buttons come from the balance
    // panel, which is built last.
    QWidget::setTabOrder(edit1_, button1_);
    QWidget::setTabOrder(button1_, button2_);
    QWidget::setTabOrder(button2_, button3_);
    QWidget::setTabOrder(button3_, button4_);
}

void TableWidgets::buildEntryRow(QWidget* client)
{
    autoLabel(client, QStringLiteral("Label1"), QStringLiteral("Eingabe"), Appearance::boldFont(), windowText(),
              {16, 12});

    edit1_ = new EntryField(QStringLiteral("00"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(67, 8, 33, 21);

    button1_ = new PushButton(QStringLiteral("OK"), client);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(112, 8, 71, 21);

    button4_ = new PushButton(QStringLiteral("Reset"), client);
    button4_->setObjectName(QStringLiteral("Button4"));
    button4_->setGeometry(16, 32, 169, 25);
}

void TableWidgets::buildPermanenceColumn(QWidget* client)
{
    // The panel needs no member: its parent owns it, and draw() reaches the cells through column_.
    // Cell i lies 16 pixels below the one before, so cell 3 has its top at 8 + 48 = 56.
    auto* panel1 = new RaisedPanel(QStringLiteral("Panel1"), {16, 64, 49, 209}, client);
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        column_[i] = fixedLabel(panel1, QStringLiteral("Label%1").arg(2 + i), QStringLiteral("--"),
                                Appearance::boldFont(), windowText(), {8, 8 + 16 * i, 33, 13}, Qt::AlignCenter);
    }
}

void TableWidgets::buildBetPanel(QWidget* client)
{
    // The seven bet cells under the board. The player never sees them: the
    // board shows the numbers they hold.
    auto* panel2 = new RaisedPanel(QStringLiteral("Panel2"), {80, 64, 105, 209}, client);
    const QFont bold = Appearance::boldFont();
    autoLabel(panel2, QStringLiteral("Label14"), QStringLiteral("Setze"), bold, windowText(), {35, 8});
    autoLabel(panel2, QStringLiteral("Label31"), QStringLiteral("1"), bold, Appearance::Red, {29, 24});
    autoLabel(panel2, QStringLiteral("Label26"), QStringLiteral("Stück"), bold, windowText(), {43, 24});
    autoLabel(panel2, QStringLiteral("Label27"), QStringLiteral("auf"), bold, windowText(), {40, 40});
    // The cells start at 64 in steps of 16; the seventh has its top at 160 and ends above the
    // "Coup:" line at 184.
    for (int i = 0; i < BetPanel::Cells; ++i) {
        betCells_[i] = fixedLabel(panel2, QStringLiteral("Label%1").arg(17 + i), QStringLiteral("--"), bold,
                                  windowText(), {8, 64 + 16 * i, 89, 13}, Qt::AlignCenter);
    }
    autoLabel(panel2, QStringLiteral("Label25"), QStringLiteral("Coup:"), bold, windowText(), {24, 184});
    fixedLabel(panel2, QStringLiteral("Label37"), QStringLiteral("--"), bold, windowText(), {56, 184, 25, 13},
               Qt::AlignCenter);
    // Hiding the panel hides its labels too, yet they exist and draw() goes on filling them.
    panel2->hide();
}

void TableWidgets::buildBoard(QWidget* client)
{
    panel4_ = new BoardPanel(QStringLiteral("Panel4"), {80, 64, 105, 345}, client);

    const QFont font = Appearance::boardFont();
    for (Number n = 0; n <= HighestNumber; ++n) {
        // The zero is 41 wide from x = 32 and the middle column 25 wide from x = 40, so both have
        // the same centre.
        QRect place(32, 8, 41, 17);  // the zero, above the middle column
        if (n > 0) {
            // Three numbers to a row, with row 0 left to the zero. For 17 the row is 19 / 3 = 6
            // and the column 16 % 3 = 1, which puts the cell at x = 40, y = 152. For 3 the row is
            // 5 / 3 = 1 and the column 2, the end of the first row.
            const int row = (n + 2) / 3;
            const int column = (n - 1) % 3;
            place = QRect(8 + 32 * column, 8 + 24 * row, 25, 17);
        }
        // The colour depends on the number alone, so it is set once here; draw() only shows or
        // hides the cell.
        QLabel* cell = fixedLabel(panel4_, QStringLiteral("Label%1").arg(40 + n), number(n), font,
                                  Appearance::colour(RouletteTable::boardColour(n)), place, Qt::AlignCenter);
        // Hidden one by one, because a child hidden explicitly stays hidden when the board itself
        // is shown. A cell appears only when draw() finds its number marked.
        cell->hide();
        board_[n] = cell;
    }

    QLabel* caption = autoLabel(panel4_, QStringLiteral("Label98"), QStringLiteral("Coup:"), Appearance::boldFont(),
                                windowText(), {8, 320});
    // A long evening's count grows to both sides of its designed place,
    // between the caption's text and the board's right column.
    label99_ = new ValueLabel(QStringLiteral("Label99"), QStringLiteral("--"), {48, 320, 25, 13},
                              Appearance::boldFont(), Qt::AlignHCenter, panel4_);
    setTextColour(label99_, windowText());
    // The limit is measured from the caption's real text width plus a gap of 3 pixels, so it
    // follows the font in use. Caption, counter and cells share the board as parent, so their x
    // values can be compared. The right limit reads the last board cell and therefore has to come
    // after the loop above.
    label99_->setLeftLimit(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 3);
    label99_->setRightLimit(board_[HighestNumber]->geometry().right());
}

void TableWidgets::buildCredit(QWidget* client)
{
    QFont bold = Appearance::boldFont();
    autoLabel(client, QStringLiteral("Credit1"), QStringLiteral("Tavolix"), bold, Appearance::Green, {19, 304});
    autoLabel(client, QStringLiteral("Credit2"), QStringLiteral("Plein-Spiel"), Appearance::windowFont(),
              Appearance::Green, {19, 320});
    autoLabel(client, QStringLiteral("Credit3"), QStringLiteral("nach 2/3"), Appearance::windowFont(),
              Appearance::Green, {27, 336});
}

void TableWidgets::buildBalancePanel(QWidget* client)
{
    auto* panel3 = new RaisedPanel(QStringLiteral("Panel3"), {16, 416, 169, 113}, client);
    const QFont font = Appearance::windowFont();
    const QColor black = Appearance::Black;

    struct Row {
        int top;
        const char* captionName;
        const char* caption;
        const char* valueName;
        int valueLeft;
        int valueWidth;
        const char* unitName;
        int unitLeft;
    };
    // The value fields start at different places but end at the same one: 75 + 46 and 88 + 33 are
    // both 121.
    const Row rows[] = {
        {8, "Label28", "Anfangssaldo:", "Label30", 75, 46, "Label29", 128},
        {24, "Label16", "Einsatz Coup:", "Label32", 75, 46, "Label33", 127},
        {40, "Label24", "Gewinn:", "Label39", 75, 46, "Label38", 127},
        {56, "Label34", "Saldo Neu:", "Label36", 88, 33, "Label35", 127},
    };
    // Entry i receives the value label of rows[i]. Both arrays must keep the same order and
    // length, and the loop's bound must match them, or an amount would appear beside the wrong
    // caption.
    ValueLabel** values[] = {&label30_, &label32_, &label39_, &label36_};
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        QLabel* caption = autoLabel(panel3, QLatin1String(row.captionName), QString::fromUtf8(row.caption), font,
                                    black, {8, row.top});
        auto* value = new ValueLabel(QLatin1String(row.valueName), QStringLiteral("0"),
                                     {row.valueLeft, row.top, row.valueWidth, 13}, panel3);
        setTextColour(value, black);
        // A long amount may grow to the left as far as 3 pixels from the end of its caption,
        // whatever width the font gives that text.
        value->setLeftLimit(caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 3);
        *values[i] = value;
        autoLabel(panel3, QLatin1String(row.unitName), QStringLiteral("Stücke"), font, black, {row.unitLeft, row.top});
    }

    button2_ = new PushButton(QStringLiteral("Vordergrund"), panel3);
    button2_->setObjectName(QStringLiteral("Button2"));
    button2_->setGeometry(8, 80, 75, 25);

    button3_ = new PushButton(QStringLiteral("Hintergrund"), panel3);
    button3_->setObjectName(QStringLiteral("Button3"));
    button3_->setGeometry(88, 80, 75, 25);
}

void TableWidgets::draw(const Game& game)
{
    // Everything is read anew from the game and nothing is remembered between calls, so one call
    // is enough after any change, also after an undo or a resumed evening.
    const PermanenceColumn& column = game.column();
    for (int i = 0; i < PermanenceColumn::Cells; ++i) {
        column_[i]->setText(cellText(column.value(i)));
        // The colour belongs to the value in the cell, so it has to be set again whenever the text
        // is.
        setTextColour(column_[i], Appearance::colour(column.colour(i)));
    }

    const BetPanel& panel = game.betPanel();
    for (int i = 0; i < BetPanel::Cells; ++i) {
        betCells_[i]->setText(cellText(panel.cell(i)));
    }
    // The marks come from the same bet panel as the cells above. The loop visits each number, so
    // marks that no longer hold are taken away as well.
    for (Number n = 0; n <= HighestNumber; ++n) {
        board_[n]->setVisible(panel.marked(n));
    }

    const std::optional<std::int64_t> counter = game.counterDisplay();
    // A counter without a value shows "--", which keeps it apart from a count of 0.
    label99_->setValue(counter ? number(*counter) : QStringLiteral("--"));

    // The game supplies the start balance as text, which is shown as it is; the three amounts
    // below are numbers and are formatted here.
    label30_->setValue(QString::fromStdString(game.startBalanceText()));
    label32_->setValue(number(game.betTable().stakeDisplay()));
    label39_->setValue(number(game.winDisplay()));
    label36_->setValue(number(game.balanceDisplay()));
}

}  // namespace tavolix
