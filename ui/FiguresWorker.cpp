// SPDX-License-Identifier: GPL-3.0-or-later
#include "FiguresWorker.h"

#include <QMetaObject>

namespace tavolix {

FiguresWorker::FiguresWorker(QObject* parent)
    : QObject(parent)
    , thread_([this] { run(); })
{
}

FiguresWorker::~FiguresWorker()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t FiguresWorker::request(std::vector<Number> numbers, std::size_t span)
{
    std::uint64_t id = 0;
    {
        const std::lock_guard lock(mutex_);
        id = ++last_;
        waiting_ = Request{id, std::move(numbers), span};
    }
    wake_.notify_one();
    return id;
}

void FiguresWorker::run()
{
    for (;;) {
        Request next{};
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
            if (stopping_) {
                return;
            }
            next = std::move(*waiting_);
            waiting_.reset();
        }
        SpanFigures figures = SpanFigures::of(next.numbers, next.span);
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
            // Posted to the worker's own thread: the destructor joins this
            // thread before the object goes, and a posted call to an object
            // that is gone is dropped with it.
            QMetaObject::invokeMethod(
                this, [this, id = next.id, figures = std::move(figures)] { Q_EMIT ready(id, figures); },
                Qt::QueuedConnection);
        }
    }
}

}  // namespace tavolix
