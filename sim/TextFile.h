#pragma once

#include <optional>
#include <string>

// A whole file as text, for the simulator's JSON inputs and outputs.
class TextFile {
public:
    static std::optional<std::string> read(const std::string& path);
    // False when the file could not be written whole.
    static bool write(const std::string& path, const std::string& text);
    // The file read and handed to `parse(text, error)`, which gives an optional; a failure's error
    // names the file.
    template <class Parse>
    static auto parsed(const std::string& path, std::string& error, Parse parse) {
        const auto text = read(path);
        decltype(parse(std::string(), error)) value;
        if (!text) {
            error = path + ": cannot be read";
            return value;
        }
        value = parse(*text, error);
        if (!value)
            error = path + ": " + error;
        return value;
    }
};
