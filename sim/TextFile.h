#pragma once

#include <engine/WholeFile.h>

#include <optional>
#include <string>

// A whole file as text, for the simulator's JSON inputs and outputs.
class TextFile {
public:
    // Nothing when it cannot be read (within the content sources' bound).
    static std::optional<std::string> read(const std::string& path);
    // False when the file could not be written whole.
    static bool write(const std::string& path, const std::string& text);
    // The file read and handed to `parse(text, error)`, which gives an optional; a failure's error
    // names the file.
    template <class Parse>
    static auto parsed(const std::string& path, std::string& error, Parse parse) {
        std::string why;
        const auto text = engine::WholeFile::read(path, engine::WholeFile::kMaxHandWrittenBytes, why);
        decltype(parse(std::string(), error)) value;
        if (!text) {
            error = path + ": cannot be read: " + why;
            return value;
        }
        value = parse(*text, error);
        if (!value)
            error = path + ": " + error;
        return value;
    }
};
