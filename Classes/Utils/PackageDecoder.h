#pragma once

#include <engine/ZipReader.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The delivery layers of the master packages and the campaign file: a zip archive whose first
// entry, whatever its name, holds a text of which every byte is XOR-ed with the one-byte mask.
class PackageDecoder {
public:
    // The first entry's bytes; nothing, with the reason in `error`, when the body is no readable
    // archive or its first entry is empty.
    static std::optional<std::vector<std::uint8_t>> firstEntry(const void* body, std::size_t size,
                                                               std::string& error);
    // The first entry, to be read in pieces; nothing, with the reason in `error`, as firstEntry.
    static std::unique_ptr<engine::ZipReader::EntryStream> openFirstEntry(const void* body, std::size_t size,
                                                                          std::string& error);
    // Why the entry could not be read whole, or was empty.
    static std::string unreadable(const engine::ZipReader::EntryStream& entry);
    // The first entry, unmasked.
    static std::optional<std::vector<std::uint8_t>> openText(const void* body, std::size_t size,
                                                             std::uint8_t mask, std::string& error);
};
