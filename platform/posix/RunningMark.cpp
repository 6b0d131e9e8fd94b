// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RunningMark.h"

namespace tavolix {

void RunningMark::set() {}

}  // namespace tavolix
