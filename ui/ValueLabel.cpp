/*
 * Shows a value at its designed place and finds room for text that is too wide. The constructor
 * and the setters lead to fit(), which starts again from the designed rectangle and font, so a
 * label that grew or shrank for a long value returns to its design for a short one.
 */
#include "ValueLabel.h"

#include <algorithm>

#include <QFontMetrics>

#include "Appearance.h"

namespace tavolix {

namespace {
constexpr int SmallestPixelSize = 6;
}

ValueLabel::ValueLabel(const QString& name, const QString& text, const QRect& designed, QWidget* parent)
    : ValueLabel(name, text, designed, Appearance::windowFont(), Qt::AlignRight, parent)
{
}

ValueLabel::ValueLabel(const QString& name, const QString& text, const QRect& designed, const QFont& font,
                       Qt::Alignment alignment, QWidget* parent)
    : QLabel(text, parent)
    , designed_(designed)
    , font_(font)
    , leftLimit_(designed.left())
    , rightLimit_(designed.right())
{
    setObjectName(name);
    setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    fit();
}

void ValueLabel::setLeftLimit(int x)
{
    leftLimit_ = x;
    fit();
}

void ValueLabel::setRightLimit(int x)
{
    rightLimit_ = x;
    fit();
}

void ValueLabel::setValue(const QString& text)
{
    if (text != this->text()) {
        setText(text);
        fit();
    }
}

void ValueLabel::fit()
{
    QFont font = font_;
    const int room = rightLimit_ + 1 - leftLimit_;
    int needed = QFontMetrics(font).horizontalAdvance(text()) + 1;
    // Only a font sized in pixels shrinks here: one sized in points reports -1 and skips the loop.
    while (needed > room && font.pixelSize() > SmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        needed = QFontMetrics(font).horizontalAdvance(text()) + 1;
    }
    setFont(font);
    if (!(alignment() & Qt::AlignHCenter)) {
        const int width = std::max(needed, designed_.width());
        // Keeps the right edge fixed, as QRect::right() is left + width - 1.
        setGeometry(designed_.right() + 1 - width, designed_.top(), width, designed_.height());
        return;
    }
    if (needed <= designed_.width()) {
        setGeometry(designed_);
        return;
    }
    // Centred on the designed place, moved within the limits as far as
    // they allow.
    int left = designed_.left() - (needed - designed_.width()) / 2;
    // Designed at 100, 20 wide, a text needing 50 starts at 85; a right limit of 129 moves it to
    // 80. The left limit is applied last and wins if both cannot hold.
    left = std::max(std::min(left, rightLimit_ + 1 - needed), leftLimit_);
    setGeometry(left, designed_.top(), needed, designed_.height());
}

}  // namespace tavolix
