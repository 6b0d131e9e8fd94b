// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "permanence/Number.h"

namespace tavolix {

// A permanence file as the player has just chosen it.
struct ChosenFile {
    QString path;
    QString refusal;             // why it cannot be played, in German; empty when it can
    std::size_t count = 0;       // numbers, resets not counted
    std::vector<Number> top;     // the first five numbers, as the file lists them
    std::vector<Number> bottom;  // the last five
    // The reader's warnings in German, the file read oldest first ([0]) and
    // newest first ([1]).
    QStringList warnings[2];
};

// Reads the permanence files the player has just chosen, on a thread of its
// own, for what the window asks and tells about them before they are
// played: the numbers at either end, and what the reader warns of in either
// order. A file of 40,000 numbers takes milliseconds, one of millions
// seconds; the window stays usable meanwhile.
class ChosenFilesReader : public QObject {
public:
    using Answer = std::function<void(const std::vector<ChosenFile>&)>;

    explicit ChosenFilesReader(QObject* parent = nullptr);
    // Stops after the file being read and waits for it (as read() does with
    // a read under way).
    ~ChosenFilesReader() override;

    bool reading() const { return run_ != nullptr; }
    // Reads `paths` and calls `answer` with them, in order, in this object's
    // thread. A read under way is stopped first; its answer never comes.
    void read(const QStringList& paths, Answer answer);

    // One file, as read() reads it.
    static ChosenFile readOne(const QString& path);

private:
    struct Run {
        std::atomic<bool> stop{false};
    };
    void stopRun();

    std::shared_ptr<Run> run_;
    std::thread worker_;
};

}  // namespace tavolix
