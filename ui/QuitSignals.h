// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

namespace tavolix {

// Ends the program normally when the desktop asks it to (SIGTERM when the
// session ends, SIGHUP, SIGINT): every event loop returns, the main loop's
// and any question's, also one asked before the main loop runs; the main
// window is destroyed and the evening closed, as after "Beenden". Nothing
// asks the player any more: at logout nobody answers. A signal that was
// ignored when the program started stays ignored. The handler only writes a
// byte to a pipe; whichever event loop runs reads it.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // A quit signal came: a question that returns without an answer was
    // ended by it, and the main loop must not start.
    static bool arrived() { return arrived_; }

private:
    void received();

    QSocketNotifier* notifier_ = nullptr;
    static inline bool arrived_ = false;
};

}  // namespace tavolix
