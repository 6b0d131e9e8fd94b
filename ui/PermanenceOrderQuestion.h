// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

#include "permanence/Number.h"

class QWidget;

namespace tavolix {

// "Reihenfolge der Permanenz": which end of a permanence file is its newest,
// asked with the numbers at either end, for no file says so itself. Enter
// answers "oldest first", as files were read before anyone asked; Esc
// cancels.
class PermanenceOrderQuestion {
public:
    enum class Answer { OldestFirst, NewestFirst, Cancel };

    static inline const QString Title = QStringLiteral("Reihenfolge der Permanenz");

    // Asks over `parent` and returns when answered. `name`: the file's, as
    // the player knows it; `count` numbers, `top` the first five as the
    // file lists them, `bottom` the last five.
    static Answer ask(QWidget* parent, const QString& name, std::size_t count, const std::vector<Number>& top,
                      const std::vector<Number>& bottom);

    // The question's text.
    static QString text(const QString& name, std::size_t count, const std::vector<Number>& top,
                        const std::vector<Number>& bottom);
};

}  // namespace tavolix
