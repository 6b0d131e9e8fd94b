// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "Catalogue.h"
#include "CsvForm.h"
#include "ExitStatus.h"
#include "OutputFile.h"
#include "platform/Terminal.h"

namespace tavolix {

// The input file that a CSV target is, if any: writing there would destroy
// the permanence (or the journal) being read.
std::optional<std::string> inputAtCsvTarget(const std::string& csvPath, std::span<const std::string> inputs);

// The rows of --csv or of --evenings-csv, when asked for: to standard
// output, or to a file put in place only when the whole run succeeded.
// `Writer` is CsvWriter or EveningCsvWriter.
template <typename Writer>
class RowsTarget {
public:
    // `option` asked for the rows to go to `path`, in `form`.
    RowsTarget(const char* option, const std::string& path, CsvForm form) : option_(option), path_(path), form_(form)
    {
    }

    // Starts the rows (header first) after checking that the target is none
    // of `inputs`. 0, or the exit status after a line on standard error.
    int open(std::span<const std::string> inputs)
    {
        if (const std::optional<std::string> input = inputAtCsvTarget(path_, inputs)) {
            Catalogue::print(stderr, Text::WouldOverwriteInput, option_, path_.c_str(), input->c_str());
            return ExitStatus::BadInput;
        }
        if (path_.empty()) {
            return ExitStatus::Done;
        }
        out_ = stdout;
        if (path_ == "-") {
            Terminal::plainLineEnds(stdout);  // the same bytes as in a file
        } else {
            if (!file_.open(path_)) {
                Catalogue::print(stderr, Text::CannotWriteFile, path_.c_str(), Catalogue::systemError(errno).c_str());
                return ExitStatus::OutputFailed;
            }
            out_ = file_.stream();
        }
        writer_ = std::make_unique<Writer>(out_, form_);
        writer_->header();
        return ExitStatus::Done;
    }

    // Writes the rest of the rows and puts the file in place; false after a
    // line on standard error.
    bool finish()
    {
        errno = 0;
        if (writer_->flush() && (path_ == "-" || file_.commit())) {
            return true;
        }
        const int error = errno;
        Catalogue::print(stderr, Text::CannotWriteFile, path_.c_str(),
                         Catalogue::systemError(error != 0 ? error : EIO).c_str());
        return false;
    }

    // The writer once open() has started the rows; null when none were asked
    // for.
    Writer* writer() const { return writer_.get(); }

    // Whether the rows go to the terminal that a progress line would cut
    // into.
    bool onProgressTerminal() const { return writer_ && Terminal::sameTerminal(out_, stderr); }

private:
    const char* option_;  // the option that asked for them, for messages
    std::string path_;    // empty: not asked for; "-": standard output
    CsvForm form_;
    OutputFile file_;
    std::unique_ptr<Writer> writer_;
    std::FILE* out_ = nullptr;
};

}  // namespace tavolix
