/*
 * Sorts a save file into one of six states, first from the file system and then by a read-only
 * keyed open. inspect keeps nothing, while check stores the verdict that isUnreadable answers from
 * for the rest of the run.
 */
#include "DataModel/DAO/SaveFile.h"

#include <sqlite3.h>

#include <filesystem>

#include "DataModel/DAO/SqliteConnection.h"

SaveFile* SaveFile::getInstance() {
    return ProcessSingleton<SaveFile>::get();
}

SaveFile::kState SaveFile::inspect(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before the error code, which a missing path may set as well.
    if (status.type() == std::filesystem::file_type::not_found)
        return kStateNew;
    if (error || status.type() != std::filesystem::file_type::regular)
        return kStateUnopenable;
    // On failure the size comes back as the largest value, not 0, so the file goes on to the open
    // below.
    if (std::filesystem::file_size(path, error) == 0 && !error)
        return kStateNew;

    SqliteConnection connection;
    int result = connection.inspect(path, false);
    // The low byte is the primary result code: the extended SQLITE_READONLY_ROLLBACK, 776, masks
    // to 8, SQLITE_READONLY.
    if ((result & 0xff) == SQLITE_READONLY) {
        // A hot journal, which only a writing connection may roll back. Whether the key fits is
        // told by the file as it lies; pages the killed process had written may read as damage
        // that the rollback repairs.
        result = connection.inspect(path, true);
        // Any other result, even a corrupt one, counts as unfinished and so as usable.
        return result == SQLITE_NOTADB || result == SQLITE_AUTH ? kStateWrongKey : kStateUnfinished;
    }
    switch (result & 0xff) {
        case SQLITE_OK:
            return kStateReadable;
        case SQLITE_NOTADB:
        // The connection also returns this when there is no database key at all.
        case SQLITE_AUTH:
            return kStateWrongKey;
        case SQLITE_CORRUPT:
            return kStateCorrupt;
        default:
            return kStateUnopenable;
    }
}

const char* SaveFile::describe(kState state) {
    switch (state) {
        case kStateNew:
            return "no save yet";
        case kStateReadable:
            return "a readable save";
        case kStateUnfinished:
            return "an unfinished transaction left by a killed process (rolled back at the next launch)";
        case kStateWrongKey:
            return "another key, or not a save of this game";
        case kStateCorrupt:
            return "corrupt (truncated or overwritten)";
        case kStateUnopenable:
            return "cannot be opened";
    }
    return "";
}

SaveFile::kState SaveFile::check(const std::string& path) {
    // Until this runs the state is readable, so isUnreadable is false.
    state = inspect(path);
    return state;
}
