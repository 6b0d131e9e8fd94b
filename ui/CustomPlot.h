// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// QCustomPlot's header uses Qt's keywords "signals" and "foreach", which
// the windows switch off (the engine has members named signals()). They
// stand for Q_SIGNALS and Q_FOREACH while the header is read.
#include <QtGlobal>

#ifndef signals
#define signals Q_SIGNALS
#define TAVOLIX_UNDEFINE_SIGNALS
#endif
#ifndef foreach
#define foreach Q_FOREACH
#define TAVOLIX_UNDEFINE_FOREACH
#endif
#include <qcustomplot.h>
#ifdef TAVOLIX_UNDEFINE_SIGNALS
#undef signals
#undef TAVOLIX_UNDEFINE_SIGNALS
#endif
#ifdef TAVOLIX_UNDEFINE_FOREACH
#undef foreach
#undef TAVOLIX_UNDEFINE_FOREACH
#endif
