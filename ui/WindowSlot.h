// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>

#include <QPoint>
#include <QRect>
#include <QSize>

class QLockFile;

namespace tavolix {

// Which of the player's running main windows this one is: 0 for the first,
// 1 for a second program started beside it, and so on. Each running window
// holds a lock file in the data folder ("window-N.lock") for its number; a
// program that died leaves a lock whose process is gone, and its number is
// free again. A second program so opens its table beside the first one
// instead of exactly on top of it.
class WindowSlot {
public:
    static constexpr int Slots = 16;

    // Takes the lowest free number in `folder`; 0 (and no lock) when the
    // folder cannot be used.
    explicit WindowSlot(const std::filesystem::path& folder);
    ~WindowSlot();
    WindowSlot(const WindowSlot&) = delete;
    WindowSlot& operator=(const WindowSlot&) = delete;

    int number() const { return number_; }

    // The frame position of window `number` of frame size `frame` whose first
    // one stands at `first` (where window 0 stays): side by side, to the
    // right while the available area has room, then to the left of the
    // first, and never outside it.
    static QPoint position(int number, const QPoint& first, const QSize& frame, const QRect& available);

private:
    std::unique_ptr<QLockFile> lock_;
    int number_ = 0;
};

}  // namespace tavolix
