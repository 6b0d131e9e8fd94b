// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>

#include <QString>
#include <QtGlobal>

namespace tavolix::bench {

// The offscreen platform says for every window that it cannot pass size
// hints on; that says nothing about the figures. Installs a message handler
// that drops those lines and passes every other message on.
inline void quietSizeHints()
{
    static QtMessageHandler other = nullptr;
    other = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.contains(QStringLiteral("propagateSizeHints"))) {
            return;
        }
        if (other != nullptr) {
            other(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
    });
}

}  // namespace tavolix::bench
