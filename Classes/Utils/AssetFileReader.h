#pragma once

#include <engine/FileUtils.h>

#include <cstdint>

// The game's whole-file read (the text read goes through it too): the engine's stock read plus one
// step that combines every byte with the package mask, since every packaged asset is stored
// scrambled. A file the game wrote itself therefore comes back scrambled, and its reader re-applies
// the mask.
//
// Names that would leave the asset folders (a ".." segment, a backslash, or an absolute path outside
// the writable folder) are treated as missing assets: names come from master data and downloads.
class AssetFileReader : public engine::FileUtils {
public:
    explicit AssetFileReader(std::uint8_t mask) : mask(mask) {}

    engine::Data getDataFromFile(const std::string& filename) override;

    bool isAllowedName(const std::string& filename) const;

private:
    std::vector<std::uint8_t> read(const std::string& filename);

    std::uint8_t mask;
};
