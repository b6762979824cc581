/*
 * Unpacks a downloaded body held in memory in layers, each function building on the one before.
 * openFirstEntry finds and opens the entry, firstEntry reads it whole, and openText also unmasks
 * it. A failure at any layer returns an empty result and leaves its reason in the caller's error
 * text, which success does not touch.
 */
#include "Utils/PackageDecoder.h"

#include <engine/ZipReader.h>

#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace {
std::string unreadableEntry(const std::string& name) {
    return "the entry \"" + name + "\" is empty or unreadable";
}
}  // namespace

std::unique_ptr<engine::ZipReader::EntryStream> PackageDecoder::openFirstEntry(const void* body,
                                                                               std::size_t size,
                                                                               std::string& error) {
    const auto reader = engine::ZipReader::open(static_cast<const std::uint8_t*>(body), size);
    if (!reader) {
        error = "not a zip archive";
        return nullptr;
    }
    // The limit has to be on the reader before openEntry is called below.
    reader->setEntrySizeLimit(BuildSettings::get().zipEntryLimitBytes);
    const std::string name = reader->firstEntryName();
    if (name.empty()) {
        error = "an archive without entries";
        return nullptr;
    }
    auto entry = reader->openEntry(name);
    if (!entry)
        error = unreadableEntry(name);
    return entry;
}

std::string PackageDecoder::unreadable(const engine::ZipReader::EntryStream& entry) {
    return unreadableEntry(entry.getName());
}

std::optional<std::vector<std::uint8_t>> PackageDecoder::firstEntry(const void* body, std::size_t size,
                                                                    std::string& error) {
    const auto entry = openFirstEntry(body, size, error);
    if (!entry)
        return std::nullopt;
    // SIZE_MAX asks for everything in one read. A failed read becomes an empty Data, so the check
    // below reports it like an entry without bytes.
    engine::Data data = entry->read(SIZE_MAX) ? entry->take() : engine::Data();
    if (data.isNull()) {
        error = unreadable(*entry);
        return std::nullopt;
    }
    return data.takeBytes();
}

std::optional<std::vector<std::uint8_t>> PackageDecoder::openText(const void* body, std::size_t size,
                                                                  std::uint8_t mask, std::string& error) {
    auto bytes = firstEntry(body, size, error);
    // Unmasks in place; with mask 0x5A a stored 0x21 becomes 0x7B, an opening brace.
    if (bytes)
        PackageMask::apply(*bytes, mask);
    return bytes;
}
