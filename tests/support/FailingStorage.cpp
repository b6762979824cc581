/*
 * Puts a thin layer between SQLite and the platform's default file system. The constructor
 * registers the layer as the default, its open call wraps each real file in a shim, and the shim's
 * methods pass calls on to the real file unless the current fault says otherwise. The read-only
 * fault acts when a file is opened, the full fault when it is written. The fault and the real file
 * system are kept in globals, so only one instance can live at a time.
 */
#include "FailingStorage.h"

namespace {

sqlite3_vfs* realVfs = nullptr;
FailingStorage::Fault currentFault = FailingStorage::Fault::kNone;

// The file of the real file system follows this one in the memory the library gives.
struct ShimFile {
    // Must stay the first member, because SQLite hands back a pointer to it and realOf casts that
    // to the whole shim.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<ShimFile*>(file)->real;
}

int shimClose(sqlite3_file* file) {
    return realOf(file)->pMethods->xClose(realOf(file));
}
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // Only writes fail on a full disk; reads, truncation, syncs and locks still reach the real
    // file.
    if (currentFault == FailingStorage::Fault::kFull)
        return SQLITE_FULL;
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int shimSync(sqlite3_file* file, int flags) {
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int shimLock(sqlite3_file* file, int level) {
    return realOf(file)->pMethods->xLock(realOf(file), level);
}
int shimUnlock(sqlite3_file* file, int level) {
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int shimCheckReservedLock(sqlite3_file* file, int* reserved) {
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}
int shimFileControl(sqlite3_file* file, int op, void* argument) {
    return realOf(file)->pMethods->xFileControl(realOf(file), op, argument);
}
int shimSectorSize(sqlite3_file* file) {
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int shimDeviceCharacteristics(sqlite3_file* file) {
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// Version 1: no shared memory and no memory mapping, which a rollback journal does not use.
const sqlite3_io_methods kShimMethods = {
    1,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite calls xClose only when the methods pointer is set, so clearing it first keeps a
    // refused open from being closed through an unfilled shim.
    shim->base.pMethods = nullptr;
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    if (currentFault == FailingStorage::Fault::kReadOnly && (flags & SQLITE_OPEN_READWRITE)) {
        // A read-only file system: the database opens for reading, nothing else opens at all.
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            return SQLITE_CANTOPEN;
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int result = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // Tests the real file's methods rather than the result, because a failed open may still set
    // them and then expects to be closed.
    if (shim->real->pMethods)
        shim->base.pMethods = &kShimMethods;
    return result;
}

}  // namespace

FailingStorage::FailingStorage(Fault fault) {
    // Looked up before registering; afterwards the default would be this layer itself and opening
    // would call itself without end.
    realVfs = sqlite3_vfs_find(nullptr);
    vfs = *realVfs;
    vfs.zName = "sparvo-failing-storage";
    // SQLite allocates this many bytes per file: the shim and, right behind it, the real file.
    // With 16 and 120 bytes that makes 136.
    vfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
    vfs.pNext = nullptr;
    vfs.xOpen = shimOpen;
    currentFault = fault;
    // The 1 makes this the default, so connections opened from now on without naming a file system
    // pass through it. Those already open keep the old one.
    sqlite3_vfs_register(&vfs, 1);
}

// Connections opened through this layer must be closed first, because they point to the vfs
// member.
FailingStorage::~FailingStorage() {
    sqlite3_vfs_unregister(&vfs);
    currentFault = Fault::kNone;
}

void FailingStorage::setFault(Fault fault) {
    // kFull takes effect at the next write, even on open files. kReadOnly is looked at only in
    // shimOpen, so files already open for writing stay writable.
    currentFault = fault;
}
