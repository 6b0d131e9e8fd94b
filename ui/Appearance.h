#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include "permanence/RouletteTable.h"

class QApplication;

namespace tavolix {

// The look that the windows are laid out for: pixel positions at 96 dots per
// inch, the small sans-serif window font and the bold board font, the light
// 3-D face colour and the colours of the table.
class Appearance {
public:
    // Fusion style with its standard light palette, so that the fixed layout
    // and the table colours look the same on every desktop; the window font
    // becomes the application's font (menus, dialogs, message boxes).
    static void applyTo(QApplication& app);

    // "MS Sans Serif", 11 pixels, regular; where that face is missing the
    // metric-compatible "Liberation Sans".
    static QFont windowFont();
    // The window font in bold.
    static QFont boldFont();
    // "Arial", 16 pixels, bold (or "Liberation Sans", its metric twin).
    static QFont boardFont();

    // The face actually used for a designed face name.
    static QString family(const QString& designed);

    static QColor colour(TableColour c);

    static inline const QColor Red{255, 0, 0};      // clRed
    static inline const QColor Black{0, 0, 0};     // clBlack
    static inline const QColor Lime{0, 255, 0};    // clLime
    static inline const QColor Green{0, 128, 0};   // clGreen

private:
    static QString lookUpFamily(const QString& designed);
};

}  // namespace tavolix
