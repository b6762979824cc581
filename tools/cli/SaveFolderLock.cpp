/*
 * Takes a non-blocking exclusive flock on a file in the folder; the lock lasts as long as the
 * descriptor in fd stays open.
 */
#include "SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

SaveFolderLock::Outcome SaveFolderLock::acquire(const std::string& folder) {
    release();
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Outcome::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before release, because close may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        release();
        return held ? Outcome::HeldElsewhere : Outcome::Failed;
    }
    return Outcome::Acquired;
}

void SaveFolderLock::release() {
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
}
