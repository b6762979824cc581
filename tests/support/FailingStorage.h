#pragma once

#include <sqlite3.h>

// While it lives, the database library writes through a file system that can be made to fail as
// a phone's storage does: mounted read-only, or full. Reads always work.
class FailingStorage {
public:
    enum class Fault { kNone, kReadOnly, kFull };

    explicit FailingStorage(Fault fault);
    ~FailingStorage();
    FailingStorage(const FailingStorage&) = delete;
    FailingStorage& operator=(const FailingStorage&) = delete;

    void setFault(Fault fault);

private:
    sqlite3_vfs vfs;
};
