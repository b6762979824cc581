#pragma once

#include <optional>
#include <string>

// A whole file as text, for the simulator's JSON inputs and outputs.
class TextFile {
public:
    static std::optional<std::string> read(const std::string& path);
    // False when the file could not be written whole.
    static bool write(const std::string& path, const std::string& text);
};
