// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tavolix {

// A stream whose text is held in memory until it is taken, for lines that
// must wait for their turn.
class HeldText {
public:
    HeldText();
    ~HeldText();
    HeldText(const HeldText&) = delete;
    HeldText& operator=(const HeldText&) = delete;

    // Null when no such stream could be made.
    std::FILE* stream() const { return stream_; }
    // Closes the stream and gives what was written to it.
    std::string take();

private:
    // Where the text gathers, as each system can hold it.
    struct Store;
    std::FILE* stream_ = nullptr;
    std::unique_ptr<Store> store_;
};

}  // namespace tavolix
