#pragma once

#include <cstdio>
#include <string>

namespace tavolix {

// A file written in full or not at all: the text goes to a temporary file in
// the target's folder, which replaces the target only on commit(). Anything
// short of commit() removes the temporary file again, an interrupt (Ctrl+C),
// a hang-up or a termination signal included. A signal that was ignored when
// the file was opened stays ignored (nohup), and the signals' handling from
// before comes back once the file is committed or abandoned. Up to four may be
// open at once (InterruptCleanup::MaxFiles).
class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() { abandon(); }

    // Creates the temporary file; false (with errno set) on failure.
    bool open(const std::string& target);
    std::FILE* stream() const { return stream_; }

    // Flushes, syncs and renames the temporary file onto the target; false
    // (with errno set) when any of it fails, and the target is left as it was.
    bool commit();

    // Closes and removes the temporary file.
    void abandon();

    // Path of the temporary file while one exists, for cleaning up on an
    // interrupt; empty otherwise.
    const std::string& temporaryPath() const { return temporary_; }

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    int slot_ = -1;  // of the signal handler's list of files to remove
};

}  // namespace tavolix
