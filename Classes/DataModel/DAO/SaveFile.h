#pragma once

#include <string>

#include "DataModel/DAO/ProcessSingleton.h"

// What the save on disk is, told without writing to it, and the verdict on the save of this run.
// A save that cannot be read stays untouched for the whole run, so that it can still be recovered.
class SaveFile {
public:
    enum kState {
        kStateNew,  // no file, or an empty one
        kStateReadable,
        kStateUnfinished,  // a killed process left a transaction behind; a writing open rolls it back
        kStateWrongKey,    // another key, or not a save of this game (a plain SQLite file, other data)
        kStateCorrupt,     // truncated or overwritten
        kStateUnopenable,  // not a file, or the system refuses to open it
    };

    static SaveFile* getInstance();

    // Opens read-only, keys and reads the schema.
    static kState inspect(const std::string& path);
    static bool isUsable(kState state) { return state <= kStateUnfinished; }
    static const char* describe(kState state);

    // Inspects the save of this run, before anything opens it for writing.
    kState check(const std::string& path);
    // True once check() found the save unreadable: nothing opens it for the rest of the run.
    bool isUnreadable() const { return !isUsable(state); }

private:
    friend class ProcessSingleton<SaveFile>;
    SaveFile() = default;

    kState state = kStateReadable;
};
