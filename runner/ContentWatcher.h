#pragma once

#include <map>
#include <string>

// Tells when anything under the content folder was written, moved or removed, its subfolders
// included (new ones too), through inotify; asked once a frame, it never blocks.
class ContentWatcher {
public:
    ContentWatcher() = default;
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;
    ~ContentWatcher();

    // False (logged) when the folder cannot be watched.
    bool watch(const std::string& folder);
    // True when something changed since the last call; the name of one changed file in `what`.
    bool takeChange(std::string& what);

private:
    void addTree(const std::string& folder);

    int descriptor = -1;
    std::map<int, std::string> folders;  // by watch descriptor
};
