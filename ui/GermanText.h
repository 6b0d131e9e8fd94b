// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tavolix {

// Figures as the windows show them to a German player: "1.025", "+25",
// "1 Stück", "2 Stücke".
class GermanText {
public:
    static const QLocale& locale();
    // Grouped by thousands: "1.025".
    static QString whole(std::int64_t value);
    // With a "+" when above zero.
    static QString signedWhole(std::int64_t value);
    // A count before its noun, which takes the singular for exactly one (and
    // minus one): counted(1, "Stück", "Stücke") is "1 Stück", counted(0, …)
    // "0 Stücke", counted(2000, …) "2.000 Stücke".
    static QString counted(std::int64_t count, const QString& singular, const QString& plural);
    // A moment of the journal (milliseconds since the epoch) on the player's clock.
    static QDateTime localTime(std::int64_t ms);
    // Its day, "05.01.2027", and its time of day, "21:30".
    static QString date(const QDateTime& at);
    static QString clock(const QDateTime& at);
};

}  // namespace tavolix
