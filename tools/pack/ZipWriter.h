#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Builds a zip archive in memory. Every entry carries the same fixed time stamp and attributes,
// so the same entries always give the same bytes.
class ZipWriter {
public:
    enum class Method { Stored, Deflated };

    // Entries are written in the order given. Nothing (and a log line) when libzip fails.
    static std::optional<std::vector<std::uint8_t>> build(const std::vector<ZipEntry>& entries,
                                                          Method method = Method::Deflated);
};
