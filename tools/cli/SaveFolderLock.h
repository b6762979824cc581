#pragma once

#include <string>

// An advisory lock (flock) on a save folder itself: a run of the game holds it for as long as it
// plays, so that a save editor or a second run never writes under a running game. A lock file could
// be deleted under its holder and made anew by the next comer; the folder cannot, while it holds the
// save. The system drops the lock when the holder ends, also when it is killed.
class SaveFolderLock {
public:
    SaveFolderLock() = default;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock() { release(); }

    enum class Outcome { Acquired, HeldElsewhere, Failed };
    // Failed when the folder cannot be opened, or its path names another folder once locked.
    Outcome acquire(const std::string& folder);
    void release();
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};
