#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// A file read whole by its name. Only a regular file within a size bound is read: a device, a pipe
// or a folder named in its place would block or never end, and a huge file would take the memory.
class WholeFile {
public:
    // Content sources, settings, the key/value store, assets.
    static constexpr std::size_t kMaxBytes = 64u << 20;
    // Files a person writes by hand: scripts, profiles.
    static constexpr std::size_t kMaxHandWrittenBytes = 1u << 20;

    // The file's bytes; nothing when it cannot be read, with why in `why` ("no such file", "not a
    // regular file", "larger than 1048576 bytes", an I/O error).
    static std::optional<std::string> read(const std::string& path, std::size_t maxBytes, std::string& why);
    // Whether the last failure of `read` was that the file does not exist.
    static bool isMissing(const std::string& why);
};

}  // namespace engine
