// SPDX-License-Identifier: GPL-3.0-or-later
// QuitSignals on Windows: the end of the session. Windows sends
// WM_ENDSESSION to every top-level window once the session will end, and may
// end the process as soon as the message is handled; the evenings are ended
// before it returns.
#include "../QuitSignals.h"

#include <functional>

#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

namespace tavolix {

namespace {

class SessionEndFilter : public QObject, public QAbstractNativeEventFilter {
public:
    SessionEndFilter(QObject* parent, std::function<void()> ended)
        : QObject(parent), ended_(std::move(ended))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SessionEndFilter() override
    {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType == "windows_generic_MSG") {
            const MSG* msg = static_cast<const MSG*>(message);
            // wParam: whether the session really ends (another program may
            // have refused it).
            if (msg->message == WM_ENDSESSION && msg->wParam != FALSE) {
                ended_();
            }
        }
        return false;  // Qt goes on with its own handling
    }

private:
    std::function<void()> ended_;
};

}  // namespace

void QuitSignals::watch()
{
    if (QCoreApplication::instance() != nullptr) {
        watcher_ = new SessionEndFilter(this, [this] { received(); });
    }
}

void QuitSignals::unwatch()
{
    delete watcher_;
    watcher_ = nullptr;
}

}  // namespace tavolix
