#include "OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavolix {

namespace {

// The temporary files of the OutputFiles being written (a run writes at
// most a few at once), for the signal handler: it may only use
// async-signal-safe calls, so each path is a plain array set before its slot
// is marked pending.
constexpr int MaxPending = 4;
char pendingPath[MaxPending][PATH_MAX + 1];
volatile std::sig_atomic_t pending[MaxPending] = {};
int watched = 0;  // slots in use; the handler is installed while any is
constexpr int CleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t CleanupSignalCount = std::size(CleanupSignals);

// What each signal did before the handler took it over. A signal that was
// ignored (as nohup leaves SIGHUP) is not taken over: it stays ignored.
struct sigaction previousActions[CleanupSignalCount];
bool takenOver[CleanupSignalCount];

sigset_t cleanupSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : CleanupSignals) {
        sigaddset(&set, s);
    }
    return set;
}

extern "C" void removePendingAndResignal(int signal)
{
    for (int slot = 0; slot < MaxPending; ++slot) {
        if (pending[slot] != 0) {
            ::unlink(pendingPath[slot]);
            pending[slot] = 0;
        }
    }
    // Hand the signal on to what was there before, which for this program
    // is the default: it ends the process once this handler returns.
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        if (CleanupSignals[i] == signal) {
            ::sigaction(signal, &previousActions[i], nullptr);
        }
    }
    ::raise(signal);
}

// Marks `path` for removal on a signal; returns its slot, or -1 when it
// cannot be watched. Called with the cleanup signals held back.
int watchSignals(const std::string& path)
{
    int slot = 0;
    while (slot < MaxPending && pending[slot] != 0) {
        ++slot;
    }
    if (path.size() > PATH_MAX || slot == MaxPending) {
        return -1;
    }
    std::memcpy(pendingPath[slot], path.c_str(), path.size() + 1);
    pending[slot] = 1;
    if (watched++ > 0) {
        return slot;  // the handler is there already
    }
    struct sigaction action {};
    action.sa_handler = removePendingAndResignal;
    action.sa_mask = cleanupSignalSet();
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        ::sigaction(CleanupSignals[i], nullptr, &previousActions[i]);
        takenOver[i] = previousActions[i].sa_handler != SIG_IGN;
        if (takenOver[i]) {
            ::sigaction(CleanupSignals[i], &action, nullptr);
        }
    }
    return slot;
}

void unwatchSignals(int slot)
{
    if (slot < 0) {
        return;
    }
    pending[slot] = 0;
    if (--watched > 0) {
        return;
    }
    for (std::size_t i = 0; i < CleanupSignalCount; ++i) {
        if (takenOver[i]) {
            ::sigaction(CleanupSignals[i], &previousActions[i], nullptr);
            takenOver[i] = false;
        }
    }
}

// Holds the cleanup signals back while it lives, so that none arrives
// between creating the temporary file and watching for it.
class SignalsHeld {
public:
    SignalsHeld()
    {
        const sigset_t set = cleanupSignalSet();
        ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;
};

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
    const SignalsHeld held;
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return false;
    }
    temporary_ = pattern;
    slot_ = watchSignals(temporary_);
    stream_ = ::fdopen(fd, "w");
    if (stream_ == nullptr) {
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary_.c_str());
        unwatchSignals(slot_);
        slot_ = -1;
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
        unwatchSignals(slot_);
        slot_ = -1;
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
        unwatchSignals(slot_);
        slot_ = -1;
        temporary_.clear();
    }
}

}  // namespace tavolix
