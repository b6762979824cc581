#pragma once

#include <string>

// A folder of a test's own in the system's temporary folder, removed with all it holds when this
// goes. A folder that cannot be made fails the test.
class TempFolder {
public:
    // The folder's name starts with `prefix`.
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // With a closing "/", so that names append to it; empty when the folder could not be made.
    const std::string& path() const { return folder; }

private:
    std::string folder;
};
