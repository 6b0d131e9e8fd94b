/*
 * Refits the label from the full window font whenever its text or left limit changes, so a text
 * shrunk earlier regains its size once there is room again.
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
    : QLabel(text, parent)
    , designed_(designed)
    , leftLimit_(designed.left())
{
    setObjectName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fit();
}

void ValueLabel::setLeftLimit(int x)
{
    leftLimit_ = x;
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
    QFont font = Appearance::windowFont();
    // QRect::right() is left + width - 1, so the + 1 gives the edge just past the label.
    const int room = designed_.right() + 1 - leftLimit_;
    int needed = QFontMetrics(font).horizontalAdvance(text()) + 1;
    // Stops at the smallest size even when the text is still too wide; it then passes the left
    // limit.
    while (needed > room && font.pixelSize() > SmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        needed = QFontMetrics(font).horizontalAdvance(text()) + 1;
    }
    setFont(font);
    const int width = std::max(needed, designed_.width());
    setGeometry(designed_.right() + 1 - width, designed_.top(), width, designed_.height());
}

}  // namespace tavolix
