#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

// A folder of the fuzzing process's own for targets whose input must be a file, removed when the
// process ends; always ends with "/".
inline const std::string& fuzzFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-fuzz-XXXXXX").string();
            path = std::string(::mkdtemp(pattern.data())) + "/";
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    } folder;
    return folder.path;
}
