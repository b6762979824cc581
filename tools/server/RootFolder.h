#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The files below one folder, as request paths name them: nothing outside it, neither through ".."
// nor through a symbolic link, no path with a NUL byte (the file system would read it shorter) and
// no path with a segment starting with "." (dotfiles such as .git or rsync's temporaries are no
// content, and ".." has no business in a request).
class RootFolder {
public:
    // Nothing when `dir` is not a folder.
    static std::optional<RootFolder> open(const std::string& dir);

    // The canonical path of the regular file that a request path names; a path ending in "/" names
    // that folder's index.html.
    std::optional<std::filesystem::path> find(const std::string& requestPath) const;

private:
    explicit RootFolder(std::filesystem::path canonicalRoot) : root(std::move(canonicalRoot)) {}

    std::filesystem::path root;
};
