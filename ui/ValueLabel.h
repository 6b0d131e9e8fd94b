#pragma once

#include <QLabel>

namespace tavolix {

// A right-aligned value of the balance panel at its designed place and size.
// A value too wide for that size is never cut off: the label grows to the
// left, and its text may reach up to a limit (just right of its caption's
// text); beyond that the text is drawn smaller until it fits.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    ValueLabel(const QString& name, const QString& text, const QRect& designed, QWidget* parent);

    // The leftmost x the text may reach.
    void setLeftLimit(int x);

    void setValue(const QString& text);

private:
    void fit();

    QRect designed_;
    int leftLimit_;
};

}  // namespace tavolix
