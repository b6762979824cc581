#pragma once

#include <engine/FileUtils.h>

#include <string>

// Reads files as the game's unscrambling reader does: every byte read is XORed with the package
// mask, the mask's bytes taken in turn from the start of the file. Packaged assets come back
// plain; files written as they are come back scrambled.
class MaskedFileUtils : public engine::FileUtils {
public:
    explicit MaskedFileUtils(std::string mask) : _mask(std::move(mask)) {}
    // Replaces the engine's reader with one using the build settings' mask.
    static void install();

    engine::Data getDataFromFile(const std::string& filename) override;
    std::string getStringFromFile(const std::string& filename) override;

    static void applyMask(std::vector<std::uint8_t>& bytes, const std::string& mask);

private:
    std::string _mask;
};
