/*
 * Unwraps a delivered body in two steps: firstEntry opens the bytes as a zip archive and takes out
 * the first entry, and openText runs that result through PackageMask. A failure ends the chain
 * with nullopt and a reason in the caller's error string.
 */
#include "Utils/PackageDecoder.h"

#include <engine/ZipReader.h>

#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

std::optional<std::vector<std::uint8_t>> PackageDecoder::firstEntry(const void* body, std::size_t size,
                                                                    std::string& error) {
    const auto reader = engine::ZipReader::open(static_cast<const std::uint8_t*>(body), size);
    if (!reader) {
        error = "not a zip archive";
        return std::nullopt;
    }
    // Set before entryData is called, so that the limit applies to that read.
    reader->setEntrySizeLimit(BuildSettings::get().zipEntryLimitBytes);
    const std::string name = reader->firstEntryName();
    if (name.empty()) {
        error = "an archive without entries";
        return std::nullopt;
    }
    engine::Data entry = reader->entryData(name);
    if (entry.isNull()) {
        error = "the entry \"" + name + "\" is empty or unreadable";
        return std::nullopt;
    }
    return entry.takeBytes();
}

std::optional<std::vector<std::uint8_t>> PackageDecoder::openText(const void* body, std::size_t size,
                                                                  std::uint8_t mask, std::string& error) {
    auto bytes = firstEntry(body, size, error);
    // On failure the empty optional passes through unmasked, with the error firstEntry wrote.
    if (bytes)
        PackageMask::apply(*bytes, mask);
    return bytes;
}
