// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace tavolix {

// The language a command-line program speaks to its user: German where the
// user's language is German, English otherwise.
class MessageLanguage {
public:
    enum class Language { English, German };

    // The user's language. On Linux the environment as gettext reads it
    // (fromEnvironment), whether or not that locale is installed; on
    // Windows the user's display language.
    static Language ofUser();

    // The choice gettext makes for its messages, with an English and a
    // German catalogue: the locale of the messages is the first of LC_ALL,
    // LC_MESSAGES and LANG that is set and not empty. Unset, "C", "C.…" or
    // "POSIX" is English, and LANGUAGE is then ignored. Otherwise LANGUAGE,
    // a list separated by colons, is read in order: the first entry that
    // names German or English decides; others (no catalogue) are passed
    // over, and a list that names neither is English. Without LANGUAGE the
    // locale decides. A value starting with "de" names German, one starting
    // with "en" English. `variable` gives a variable's value, or null when
    // it is unset.
    static Language fromEnvironment(const std::function<const char*(const char*)>& variable);
};

}  // namespace tavolix
