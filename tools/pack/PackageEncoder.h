#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "MasterPackage.h"

// The delivered form of packages and of the campaign file: a zip archive whose single entry is
// a JSON text with every byte XOR-ed with the one-byte mask.
class PackageEncoder {
public:
    // {"gameMaster": {table: [names {"num", "key_0"...}, types {...}, row {"key_0"...}, ...]}}
    static std::string json(const MasterPackage& package);

    // The archive of one entry named entryName holding the masked text.
    static std::optional<std::vector<std::uint8_t>> seal(const std::string& entryName,
                                                         const std::string& text, std::uint8_t mask);
    // A master package as it is downloaded: its JSON text sealed in an entry named after it.
    static std::optional<std::vector<std::uint8_t>> seal(const MasterPackage& package, std::uint8_t mask);
};
