#pragma once

#include <QFont>
#include <QLabel>

namespace tavolix {

// A value of the main window at its designed place and size: the figures of
// the balance panel (right-aligned) and the coup counter (centred). A value
// too wide for that size is never cut off: the label grows, to the left
// when right-aligned, to both sides when centred, and its text may reach
// from a left limit (just right of its caption's text) to a right limit
// (the designed right edge unless set); beyond that the text is drawn
// smaller until it fits.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    ValueLabel(const QString& name, const QString& text, const QRect& designed, QWidget* parent);
    // The same in `font`, aligned as `alignment` says (Qt::AlignRight or
    // Qt::AlignHCenter).
    ValueLabel(const QString& name, const QString& text, const QRect& designed, const QFont& font,
               Qt::Alignment alignment, QWidget* parent);

    // The leftmost x the text may reach.
    void setLeftLimit(int x);
    // The rightmost x the text may reach.
    void setRightLimit(int x);

    void setValue(const QString& text);

private:
    void fit();

    QRect designed_;
    QFont font_;
    int leftLimit_;
    int rightLimit_;
};

}  // namespace tavolix
