// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeldText.h"

#include <cstdlib>

namespace tavolix {

HeldText::HeldText() : stream_(::open_memstream(&text_, &size_)) {}

HeldText::~HeldText()
{
    take();
}

std::string HeldText::take()
{
    if (stream_ == nullptr) {
        return {};
    }
    std::fclose(stream_);
    stream_ = nullptr;
    std::string text(text_, size_);
    std::free(text_);
    text_ = nullptr;
    size_ = 0;
    return text;
}

}  // namespace tavolix
