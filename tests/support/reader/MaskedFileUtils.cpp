/*
 * Puts a reader in the engine's place that XORs every file's bytes with a repeating mask.
 */
#include "MaskedFileUtils.h"

#include <memory>

#include "Utils/BuildSettings.h"

void MaskedFileUtils::install() {
    engine::FileUtils::setInstance(std::make_unique<MaskedFileUtils>(BuildSettings::get().packageMask));
}

void MaskedFileUtils::applyMask(std::vector<std::uint8_t>& bytes, const std::string& mask) {
    if (mask.empty())
        return;
    // With a 3-byte mask, byte 4 takes mask[1]. XOR undoes itself, so a second pass restores the
    // input.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<std::uint8_t>(mask[i % mask.size()]);
}

engine::Data MaskedFileUtils::getDataFromFile(const std::string& filename) {
    std::vector<std::uint8_t> bytes = FileUtils::getDataFromFile(filename).takeBytes();
    applyMask(bytes, _mask);
    return engine::Data(std::move(bytes));
}

std::string MaskedFileUtils::getStringFromFile(const std::string& filename) {
    // Going through the override above applies the mask exactly once.
    engine::Data data = getDataFromFile(filename);
    return std::string(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
}
