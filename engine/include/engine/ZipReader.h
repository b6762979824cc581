#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Data.h"

namespace engine {

// Read-only view of a zip archive held in memory (downloaded packages, the campaign file).
// The archive keeps its own copy of the bytes, so the caller's buffer may go at once.
class ZipReader {
public:
    static constexpr std::uint64_t kDefaultEntrySizeLimit = 64ull * 1024 * 1024;

    // Nothing (and a log line) when the bytes are not a readable zip archive.
    static std::unique_ptr<ZipReader> open(const std::uint8_t* bytes, std::size_t size);
    ~ZipReader();

    // The first entry in central-directory order; empty when the archive has none.
    std::string firstEntryName() const;

    // The whole uncompressed entry; empty (and a log line) when it is missing, larger than the
    // limit, or its data is damaged. An entry over the limit is refused before it is inflated.
    Data entryData(const std::string& name) const;

    void setEntrySizeLimit(std::uint64_t bytes) { _entrySizeLimit = bytes; }
    std::uint64_t entrySizeLimit() const { return _entrySizeLimit; }

private:
    struct Archive;
    explicit ZipReader(std::unique_ptr<Archive> archive);

    std::unique_ptr<Archive> _archive;
    std::uint64_t _entrySizeLimit = kDefaultEntrySizeLimit;
};

}  // namespace engine
