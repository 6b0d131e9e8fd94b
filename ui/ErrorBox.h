#pragma once

#include <QString>

class QWidget;

namespace tavolix {

// The application's error box: modal, a critical icon, the title "Tavolix",
// the message followed by a period, and a single "OK" button.
class ErrorBox {
public:
    static inline const QString Title = QStringLiteral("Tavolix");

    // Shows the box over `parent` and returns when the player has closed it.
    static void show(QWidget* parent, const QString& message);

    // The message as the box shows it: a period is appended unless the
    // message already ends in one.
    static QString text(const QString& message);
};

}  // namespace tavolix
