#include "SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

SaveFolderLock::Outcome SaveFolderLock::acquire(const std::string& folder) {
    release();
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Outcome::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        release();
        return held ? Outcome::HeldElsewhere : Outcome::Failed;
    }
    // The path must still name the folder locked: one moved aside for another in the meantime is
    // not the save that was locked.
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) != 0 || ::stat(folder.c_str(), &named) != 0 || locked.st_dev != named.st_dev ||
        locked.st_ino != named.st_ino) {
        release();
        return Outcome::Failed;
    }
    return Outcome::Acquired;
}

void SaveFolderLock::release() {
    if (fd < 0)
        return;
    ::close(fd);
    fd = -1;
}
