/*
 * Maps request paths to regular files below one folder, resolving symbolic links in both the root
 * and the file so that the two can be compared.
 */
#include "RootFolder.h"

#include <algorithm>

namespace fs = std::filesystem;

std::optional<RootFolder> RootFolder::open(const std::string& dir) {
    std::error_code error;
    const fs::path canonical = fs::canonical(dir, error);
    if (error || !fs::is_directory(canonical, error))
        return std::nullopt;
    return RootFolder(canonical);
}

std::optional<fs::path> RootFolder::find(const std::string& requestPath) const {
    // Refuses any path part that begins with a dot, which covers ".." as well as hidden files.
    if (requestPath.find('\0') != std::string::npos || requestPath.starts_with('.') ||
        requestPath.find("/.") != std::string::npos)
        return std::nullopt;
    std::string relative =
        requestPath.substr(std::min(requestPath.find_first_not_of('/'), requestPath.size()));
    if (relative.empty() || relative.ends_with('/'))
        relative += "index.html";
    std::error_code error;
    const fs::path file = fs::canonical(root / relative, error);
    if (error || !fs::is_regular_file(file, error))
        return std::nullopt;
    // Compares whole path parts: with the root /srv/www, /srv/www2/a is refused, as is a link
    // leading outside.
    if (std::mismatch(root.begin(), root.end(), file.begin(), file.end()).first != root.end())
        return std::nullopt;
    return file;
}
