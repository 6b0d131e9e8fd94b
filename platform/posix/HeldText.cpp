// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeldText.h"

#include <cstdlib>

namespace tavolix {

// Gathers text in a buffer that open_memstream allocates and take() copies and frees, also on
// destruction. The stream keeps the addresses of both fields.
struct HeldText::Store {
    char* text = nullptr;
    std::size_t size = 0;
};

HeldText::HeldText() : store_(std::make_unique<Store>())
{
    stream_ = ::open_memstream(&store_->text, &store_->size);
}

HeldText::~HeldText()
{
    take();
}

std::string HeldText::take()
{
    if (stream_ == nullptr) {
        return {};
    }
    // Closing brings text and size up to date, so it comes before reading them.
    std::fclose(stream_);
    stream_ = nullptr;
    std::string text(store_->text, store_->size);
    std::free(store_->text);
    store_->text = nullptr;
    store_->size = 0;
    return text;
}

}  // namespace tavolix
