#pragma once

#include <string>

// Ways a save file ends up unreadable, or half written, made on a save that the game wrote.
class SaveDamage {
public:
    // A key the game's settings do not give.
    static const std::string& otherKey();

    // Encrypts the save with otherKey() instead of the game's key.
    static void rekey(const std::string& path);
    // The state a process killed inside a transaction leaves: changed pages already in the file and
    // their old content in a journal beside it. `key` is the key the save is encrypted with.
    static void leaveUnfinishedTransaction(const std::string& path, const std::string& key);
    // A database of the same library written without any key.
    static void replaceWithPlainDatabase(const std::string& path);
    static void overwriteHead(const std::string& path);

    static std::string bytesOf(const std::string& path);
};
