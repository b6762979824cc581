#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Data.h"

struct zip_file;

namespace engine {

// Read-only view of a zip archive held in memory (downloaded packages, the campaign file).
// The archive keeps its own copy of the bytes, so the caller's buffer may go at once.
class ZipReader {
    struct Archive;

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

    // An entry inflated a piece at a time, so that a big one need not hold one frame; it keeps the
    // archive alive. It fails as entryData does, with the same log lines.
    class EntryStream {
    public:
        ~EntryStream();
        EntryStream(const EntryStream&) = delete;
        EntryStream& operator=(const EntryStream&) = delete;

        // Inflates up to `bytes` more of the entry; false (and a log line) once its data is damaged.
        bool read(std::size_t bytes);
        bool isComplete() const { return complete; }
        const std::string& getName() const { return name; }
        std::size_t getReadSize() const { return filled; }
        // The whole entry once complete.
        Data take() { return Data(std::move(bytes)); }

    private:
        friend class ZipReader;
        EntryStream(std::shared_ptr<Archive> archive, std::string name, zip_file* file, std::size_t size);

        std::shared_ptr<Archive> archive;
        std::string name;
        zip_file* file;
        std::vector<std::uint8_t> bytes;
        std::size_t filled = 0;
        bool complete = false;
    };
    // Nothing (and a log line) when entryData would refuse the entry before inflating it.
    std::unique_ptr<EntryStream> openEntry(const std::string& name) const;

    void setEntrySizeLimit(std::uint64_t bytes) { _entrySizeLimit = bytes; }
    std::uint64_t entrySizeLimit() const { return _entrySizeLimit; }

private:
    explicit ZipReader(std::shared_ptr<Archive> archive);

    std::shared_ptr<Archive> _archive;
    std::uint64_t _entrySizeLimit = kDefaultEntrySizeLimit;
};

}  // namespace engine
