// SPDX-License-Identifier: GPL-3.0-or-later
#include "RulesCore.h"

#include <stdexcept>
#include <string>

namespace tavolix {

// Stands apart from the inlined playNumber, which calls it before changing any state.
void RulesCore::refuseNumber(Number number)
{
    throw std::out_of_range("not a roulette number: " + std::to_string(number));
}

}  // namespace tavolix
