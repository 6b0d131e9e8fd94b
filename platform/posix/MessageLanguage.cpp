// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageLanguage.h"

#include <cstdlib>

namespace tavolix {

// Leaves the choice to fromEnvironment, with std::getenv as its lookup: null means unset.
MessageLanguage::Language MessageLanguage::ofUser()
{
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace tavolix
