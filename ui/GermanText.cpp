// SPDX-License-Identifier: GPL-3.0-or-later
#include "GermanText.h"

namespace tavolix {

const QLocale& GermanText::locale()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german;
}

QString GermanText::whole(std::int64_t value)
{
    return locale().toString(static_cast<qlonglong>(value));
}

QString GermanText::signedWhole(std::int64_t value)
{
    // A negative value already has its sign from whole(), and zero gets none.
    return value > 0 ? QStringLiteral("+") + whole(value) : whole(value);
}

QString GermanText::counted(std::int64_t count, const QString& singular, const QString& plural)
{
    const bool one = count == 1 || count == -1;
    return whole(count) + QLatin1Char(' ') + (one ? singular : plural);
}

QDateTime GermanText::localTime(std::int64_t ms)
{
    // Without a time zone argument Qt gives local time; date() and clock() print the zone their
    // argument has.
    return QDateTime::fromMSecsSinceEpoch(ms);
}

QString GermanText::date(const QDateTime& at)
{
    return at.toString(QStringLiteral("dd.MM.yyyy"));
}

QString GermanText::clock(const QDateTime& at)
{
    return at.toString(QStringLiteral("HH:mm"));
}

}  // namespace tavolix
