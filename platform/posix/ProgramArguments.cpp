// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProgramArguments.h"

namespace tavolix {

// Copies the arguments first and points into them afterwards, when the vector no longer grows and
// moves them.
ProgramArguments::ProgramArguments(int argc, char** argv) : texts_(argv, argv + argc)
{
    for (std::string& text : texts_) {
        pointers_.push_back(text.data());
    }
    pointers_.push_back(nullptr);
}

}  // namespace tavolix
