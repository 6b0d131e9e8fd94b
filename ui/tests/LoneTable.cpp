// SPDX-License-Identifier: GPL-3.0-or-later
#include "LoneTable.h"

namespace tavolix {

LoneTable LoneTable::open()
{
    LoneTable lone;
    lone.windows_ = std::make_unique<TableWindows>();
    lone.table_ = lone.windows_->open();
    lone.table_->setAttribute(Qt::WA_DeleteOnClose, false);
    return lone;
}

void LoneTable::reset()
{
    // The tables go with their TableWindows, as at the end of the program.
    windows_.reset();
    table_.clear();
}

}  // namespace tavolix
