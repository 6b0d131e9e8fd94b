// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <QObject>

#include "stats/SpanFigures.h"

namespace tavolix {

// Computes SpanFigures on a thread of its own, for spans whose fair-wheel
// figures take longer than a coup may (the hottest number over a long
// evening). Only the newest request counts: one made while another is
// computed replaces those still waiting. ready() comes in the thread that
// owns the worker. The destructor waits for the computation in progress.
class FiguresWorker : public QObject {
    Q_OBJECT

public:
    explicit FiguresWorker(QObject* parent = nullptr);
    ~FiguresWorker() override;

    FiguresWorker(const FiguresWorker&) = delete;
    FiguresWorker& operator=(const FiguresWorker&) = delete;

    // Returns the request's number, which ready() gives back.
    std::uint64_t request(std::vector<Number> numbers, std::size_t span);
Q_SIGNALS:
    void ready(std::uint64_t request, const tavolix::SpanFigures& figures);

private:
    struct Request {
        std::uint64_t id;
        std::vector<Number> numbers;
        std::size_t span;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> waiting_;
    bool stopping_ = false;
    std::uint64_t last_ = 0;
    std::thread thread_;
};

}  // namespace tavolix
