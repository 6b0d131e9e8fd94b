#include "OutputFile.h"

#include <cerrno>

#include "platform/FileReplacement.h"
#include "platform/InterruptCleanup.h"
#include "platform/Utf8Path.h"
#include "platform/WholeFile.h"

namespace tavolix {

bool OutputFile::open(const std::string& target)
{
    abandon();
    target_ = target;

    // A device, a pipe or anything else that is not a plain file is written
    // to directly: it cannot be replaced, and must not be.
    if (FileReplacement::isSpecial(target)) {
        stream_ = Utf8Path::open(target, "wb");  // line ends as in a file
        return stream_ != nullptr;
    }
    // Through a symbolic link, replace the file it points to, not the link.
    target_ = FileReplacement::followLink(target);

    // No interrupt between creating the temporary file and watching it.
    const InterruptCleanup::Hold held;
    stream_ = FileReplacement::createTemporary(WholeFile::temporaryPrefix(target_), temporary_);
    if (stream_ == nullptr) {
        return false;
    }
    slot_ = InterruptCleanup::watch(temporary_);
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
        ok = FileReplacement::sync(stream_);
    }
    int saved = errno;
    if (std::fclose(stream_) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    stream_ = nullptr;
    if (replacing) {
        if (ok && !FileReplacement::replace(temporary_, target_)) {
            ok = false;
            saved = errno;
        }
        if (!ok) {
            FileReplacement::remove(temporary_);
        }
        InterruptCleanup::unwatch(slot_);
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
        FileReplacement::remove(temporary_);
        InterruptCleanup::unwatch(slot_);
        slot_ = -1;
        temporary_.clear();
    }
}

}  // namespace tavolix
