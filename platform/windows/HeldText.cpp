// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HeldText.h"

#include <fcntl.h>
#include <io.h>
#include <thread>

namespace tavolix {

// Windows' C library has no stream in memory (and its tmpfile() creates the
// file in the root of the drive, where a standard user may not write): the
// stream writes into a pipe, and a thread gathers what comes out of it, so
// that the writer never waits for a full pipe.
struct HeldText::Store {
    std::string text;
    std::thread reader;
};

HeldText::HeldText() : store_(std::make_unique<Store>())
{
    int ends[2] = {-1, -1};
    if (::_pipe(ends, 64 * 1024, _O_BINARY | _O_NOINHERIT) != 0) {
        return;
    }
    stream_ = ::_fdopen(ends[1], "wb");
    if (stream_ == nullptr) {
        ::_close(ends[0]);
        ::_close(ends[1]);
        return;
    }
    store_->reader = std::thread([this, from = ends[0]] {
        char buffer[4096];
        int read = 0;
        while ((read = ::_read(from, buffer, sizeof buffer)) > 0) {
            store_->text.append(buffer, static_cast<std::size_t>(read));
        }
        ::_close(from);
    });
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
    std::fclose(stream_);  // the reader sees the end of the pipe
    stream_ = nullptr;
    store_->reader.join();
    return std::move(store_->text);
}

}  // namespace tavolix
