// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeldText.h"

namespace tavolix {

// Windows has no stream in memory: a temporary file that the system removes
// when it is closed.
HeldText::HeldText() : stream_(std::tmpfile()) {}

HeldText::~HeldText()
{
    take();
}

std::string HeldText::take()
{
    if (stream_ == nullptr) {
        return {};
    }
    std::string text;
    std::rewind(stream_);
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, stream_)) > 0) {
        text.append(buffer, read);
    }
    std::fclose(stream_);
    stream_ = nullptr;
    return text;
}

}  // namespace tavolix
