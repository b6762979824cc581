/*
 * Keeps an inotify watch on a folder tree and boils its queued events down to one changed path.
 * watch() opens the descriptor and addTree() puts watches on the folder and its subfolders, with
 * the map leading from each watch back to its path. takeChange() rebuilds full paths from that map
 * and calls addTree() again for folders that appear later, so watch() must have succeeded first.
 */
#include "ContentWatcher.h"

#include <engine/Log.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

ContentWatcher::~ContentWatcher() {
    if (descriptor >= 0)
        ::close(descriptor);
}

bool ContentWatcher::watch(const std::string& folder) {
    descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor < 0) {
        engine::logError("runner: cannot watch %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    addTree(folder);
    // addTree() returns nothing, so an empty map is the sign that the root itself was refused.
    if (folders.empty()) {
        engine::logError("runner: cannot watch %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

void ContentWatcher::addTree(const std::string& folder) {
    const int watched = ::inotify_add_watch(descriptor, folder.c_str(), kChanges | IN_ONLYDIR);
    if (watched < 0)
        return;
    // The kernel gives the same descriptor when a folder is added twice, so a repeat only
    // overwrites its path.
    folders[watched] = folder;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_directory(error)) {
            const int child = ::inotify_add_watch(descriptor, entry.path().c_str(), kChanges | IN_ONLYDIR);
            if (child >= 0)
                folders[child] = entry.path().string();
        }
    }
}

bool ContentWatcher::takeChange(std::string& what) {
    bool changed = false;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t length = ::read(descriptor, buffer, sizeof buffer);
        // The descriptor does not block: an empty queue reads as -1 and ends the loop.
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Stepped before any continue, or a skipped event would be read forever; a 16-byte
            // header with a 16-byte name moves it by 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto folder = folders.find(event->wd);
            if (folder == folders.end() || (event->mask & IN_IGNORED))
                continue;
            const std::string path = event->len > 0 ? folder->second + "/" + event->name : folder->second;
            // An editor's swap and backup files are no content.
            if (path.ends_with('~') || path.ends_with(".swp") || path.ends_with(".swx"))
                continue;
            const bool isFolder = event->mask & IN_ISDIR;
            // inotify does not look into subfolders, so a folder made or moved in needs its own
            // watches.
            if ((event->mask & (IN_CREATE | IN_MOVED_TO)) && isFolder)
                addTree(path);
            // A new file counts once it is written whole.
            if ((event->mask & IN_CREATE) && !isFolder)
                continue;
            what = path;
            changed = true;
        }
    }
    return changed;
}
