// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tavolix {

// Ends the program normally when the desktop asks it to (SIGTERM when the
// session ends, SIGHUP, SIGINT): the event loop returns, the main window is
// destroyed and the evening closed, as after "Beenden". A signal that was
// ignored when the program started stays ignored. The handler only writes a
// byte to a pipe; the event loop reads it.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

private:
    void received();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tavolix
