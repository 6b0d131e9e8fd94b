// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSlot.h"

#include <algorithm>
#include <exception>

#include <QLockFile>

#include "BesidePlacement.h"
#include "PathText.h"
#include "journal/DataDirectory.h"

namespace tavolix {

WindowSlot::WindowSlot(const std::filesystem::path& folder)
{
    if (folder.empty()) {
        return;
    }
    try {
        DataDirectory::prepare(folder);
    } catch (const std::exception&) {
        return;  // the journal tells the player; the window opens where designed
    }
    for (int n = 0; n < Slots; ++n) {
        const std::filesystem::path file = folder / ("window-" + std::to_string(n) + ".lock");
        auto lock = std::make_unique<QLockFile>(PathText::of(file));
        // Never stale by age: a lock is stale only when its process is gone.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            number_ = n;
            return;
        }
    }
}

WindowSlot::~WindowSlot() = default;

QPoint WindowSlot::position(int number, const QPoint& first, const QSize& frame, const QRect& available)
{
    if (number == 0) {
        return first;  // the first window stands where it was designed to
    }
    const int step = frame.width() + BesidePlacement::Gap;
    const int availableRight = available.x() + available.width();
    // How many windows fit to the right of the first one.
    const int toTheRight = std::max(0, (availableRight - first.x() - frame.width()) / step);
    int x = number <= toTheRight ? first.x() + number * step : first.x() - (number - toTheRight) * step;
    x = std::max(std::min(x, availableRight - frame.width()), available.x());
    const int y = std::max(std::min(first.y(), available.y() + available.height() - frame.height()), available.y());
    return {x, y};
}

}  // namespace tavolix
