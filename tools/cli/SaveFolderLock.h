#pragma once

#include <string>

// An advisory lock on a save folder: a run of the game holds it for as long as it plays, so that a
// save editor never writes under a running game. The system drops it when the holder ends, also
// when it is killed.
class SaveFolderLock {
public:
    static constexpr const char* kFileName = "save.lock";

    SaveFolderLock() = default;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock() { release(); }

    enum class Outcome { Acquired, HeldElsewhere, Failed };
    // Failed when the lock file cannot be made in the folder.
    Outcome acquire(const std::string& folder);
    void release();
    bool held() const { return fd >= 0; }

private:
    int fd = -1;
};
