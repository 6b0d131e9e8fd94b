// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace tavolix {

// A journal operation that failed: the folder or the file could not be
// created or written, the file was locked too long, the disk is full. The
// message says why, in English (from the system or from SQLite).
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace tavolix
