// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChosenFilesReader.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

#include "sim/PermanenceInput.h"

namespace tavolix {

namespace {

// How many numbers are kept from each end. In a file of fewer than ten the two ends overlap: of
// seven numbers, top holds the 1st to 5th and bottom the 3rd to 7th.
constexpr std::size_t AtEitherEnd = 5;

QStringList germanWarnings(const PermanenceInput& input, const std::string& name)
{
    QStringList warnings;
    for (const std::string& warning : input.germanWarnings(name)) {
        warnings << QString::fromStdString(warning);
    }
    return warnings;
}

}  // namespace

ChosenFilesReader::ChosenFilesReader(QObject* parent)
    : QObject(parent)
{
}

// The worker has to be joined first: it uses this object, and destroying a std::thread that is
// still joinable ends the program.
ChosenFilesReader::~ChosenFilesReader() { stopRun(); }

// run_ is set exactly while worker_ has yet to be joined. The flag is looked at only between
// files, so the join can last as long as one file takes. If the worker has already queued its
// answer, resetting run_ makes that answer drop itself.
void ChosenFilesReader::stopRun()
{
    if (run_) {
        run_->stop = true;
        worker_.join();
        run_.reset();
    }
}

void ChosenFilesReader::read(const QStringList& paths, Answer answer)
{
    stopRun();
    auto run = std::make_shared<Run>();
    worker_ = std::thread([this, paths, run, answer = std::move(answer)] {
        auto files = std::make_shared<std::vector<ChosenFile>>();
        for (const QString& path : paths) {
            if (run->stop) {
                return;
            }
            files->push_back(readOne(path));
        }
        // Hands the result to this object's thread, so run_ and worker_ are touched there only and
        // need no lock. Being queued, the call cannot run before read() has returned and run_ is
        // set, however fast the worker is.
        QMetaObject::invokeMethod(
            this,
            [this, run, files, answer] {
                if (run != run_) {
                    return;  // stopped: a newer read has replaced it
                }
                worker_.join();  // past its last step: at once
                // Cleared before the answer is called, so that reading() is false in it and it may
                // start another read.
                run_.reset();
                answer(*files);
            },
            Qt::QueuedConnection);
    });
    run_ = std::move(run);
}

ChosenFile ChosenFilesReader::readOne(const QString& path)
{
    ChosenFile file;
    file.path = path;
    // The messages name the file as the player chose it; the warnings, shown
    // beside the list of file names, by its name alone.
    const std::string shown = QFileInfo(path).fileName().toStdString();
    PermanenceInput input;
    if (!input.read(path.toStdString(), false)) {
        file.refusal = QString::fromStdString(input.refusal(path.toStdString()));
        return file;
    }
    std::vector<Number> numbers;
    numbers.reserve(input.numbers.size());
    std::copy_if(input.numbers.begin(), input.numbers.end(), std::back_inserter(numbers),
                 [](Number n) { return n != PermanenceText::ResetMark; });
    file.count = numbers.size();
    const std::size_t shownAtEnd = std::min(AtEitherEnd, numbers.size());
    file.top.assign(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(shownAtEnd));
    file.bottom.assign(numbers.end() - static_cast<std::ptrdiff_t>(shownAtEnd), numbers.end());
    file.warnings[0] = germanWarnings(input, shown);
    // The warnings for oldest first are taken before the turn, those for newest first after it.
    // The two ends come from the separate copy in numbers and stay in file order.
    input.turnRound();
    file.warnings[1] = germanWarnings(input, shown);
    return file;
}

}  // namespace tavolix
