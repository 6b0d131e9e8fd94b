#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolix {

namespace {

// The temporary file of the one OutputFile being written, for the signal
// handler: it may only use async-signal-safe calls, so the path is a plain
// array set before the handler is installed.
char pendingPath[PATH_MAX + 1];
volatile std::sig_atomic_t pending = 0;
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingAndDie(int signal)
{
    if (pending != 0) {
        ::unlink(pendingPath);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void watchSignals(const std::string& path)
{
    if (path.size() > PATH_MAX) {
        return;
    }
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    pending = 1;
    for (const int s : CleanupSignals) {
        std::signal(s, removePendingAndDie);
    }
}

void unwatchSignals()
{
    for (const int s : CleanupSignals) {
        std::signal(s, SIG_DFL);
    }
    pending = 0;
}

}  // namespace

bool OutputFile::open(const std::string& target)
{
    abandon();
    target_ = target;

    // A device, a pipe or anything else that is not a plain file is written
    // to directly: it cannot be replaced, and must not be.
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        stream_ = std::fopen(target.c_str(), "w");
        return stream_ != nullptr;
    }
    // Through a symbolic link, replace the file it points to, not the link.
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr) {
            target_ = resolved;
        }
    }

    const std::size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = folder + "." + name + ".tmp.XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    temporary_ = pattern;
    watchSignals(temporary_);
    stream_ = ::fdopen(fd, "w");
    if (stream_ == nullptr) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        unwatchSignals();
        temporary_.clear();
        errno = saved;
        return false;
    }
    // mkstemp makes the file readable by its owner only; a CSV file gets the
    // permissions of any new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    return true;
}

bool OutputFile::commit()
{
    if (stream_ == nullptr) {
        errno = EBADF;
        return false;
    }
    const bool replacing = !temporary_.empty();
    bool ok = std::fflush(stream_) == 0;
    if (ok && replacing) {
        ok = ::fsync(::fileno(stream_)) == 0;
    }
    int saved = errno;
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    stream_ = nullptr;
    if (replacing) {
        if (ok && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            ::unlink(temporary_.c_str());
        }
        unwatchSignals();
        temporary_.clear();
    }
    errno = saved;
    return ok;
}

void OutputFile::abandon()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        unwatchSignals();
        temporary_.clear();
    }
}

}  // namespace tavolix
