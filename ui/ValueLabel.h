#pragma once

#include <QLabel>

namespace tavolix {

// A right-aligned value of the balance panel at its designed place and size.
// A value too wide for that size is never cut off: the label grows to the
// left, up to a limit (the end of its caption), and beyond that the text is
// drawn smaller until it fits.
class ValueLabel : public QLabel {
    Q_OBJECT

public:
    ValueLabel(const QString& name, const QString& text, const QRect& designed, QWidget* parent);

    // The leftmost x the label may grow to.
    void setLeftLimit(int x);

    void setValue(const QString& text);

private:
    void fit();

    QRect designed_;
    int leftLimit_;
};

}  // namespace tavolix
