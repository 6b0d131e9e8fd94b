// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageLanguage.h"

#include <windows.h>

namespace tavolix {

MessageLanguage::Language MessageLanguage::ofUser()
{
    // The language the user reads Windows in (German for de-DE, de-AT,
    // de-CH, ...), not the region's formats.
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_GERMAN ? Language::German : Language::English;
}

}  // namespace tavolix
