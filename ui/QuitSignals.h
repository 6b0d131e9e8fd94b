// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace tavolix {

// Ends the program normally when the desktop asks it to: on Linux SIGTERM
// when the session ends, SIGHUP and SIGINT; on Windows the end of the
// session (log-off, shut-down). Every evening is ended at once, as after
// "Beenden" (ending() is emitted for that, before anything else happens),
// then every event loop returns, the main loop's and any question's, also
// one asked before the main loop runs. Nothing asks the player any more: at
// logout nobody answers.
//
// Linux: a signal that was ignored when the program started stays ignored;
// the handler only writes a byte to a pipe, which whichever event loop runs
// reads. Windows: the session's end arrives as a window message, and the
// system may end the process as soon as it is handled, so the evenings are
// ended while it is.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // A quit signal came: a question that returns without an answer was
    // ended by it, and the main loop must not start.
    static bool arrived() { return arrived_; }

Q_SIGNALS:
    // The program is about to end without asking: end every evening now.
    void ending();

private:
    // Begins and stops watching for the system's requests (one
    // implementation per system).
    void watch();
    void unwatch();
    void received();

    QObject* watcher_ = nullptr;
    static inline bool arrived_ = false;
};

}  // namespace tavolix
