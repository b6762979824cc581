/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

TempFolder::TempFolder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()))
        folder = pattern + "/";
    else
        ADD_FAILURE() << "cannot make the folder " << pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}
