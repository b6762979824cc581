/*
 * Packs the content sources into a temporary folder and keeps the device clock in a file beside
 * the packages. The first build makes the folder, packs and writes the clock; a rebuild compares
 * the sources with the texts of the last good pack and packs again with raised version numbers.
 * Both go through one packing step, which records the texts only once the packer succeeds, so a
 * failed attempt leaves the recorded state as it was.
 */
#include "ServedContent.h"

#include <engine/Clock.h>
#include <engine/Log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PackageCatalog.h"
#include "Packer.h"
#include "Utils/BuildSettings.h"

ServedContent::~ServedContent() {
    if (dir.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(dir, error);
}

bool ServedContent::build(const std::string& contentDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-served-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the pattern then holds the real folder name.
    if (!mkdtemp(pattern.data())) {
        engine::logError("runner: cannot make a folder for the content server");
        return false;
    }
    // Set before packing, so that the destructor removes the folder even when the pack fails.
    dir = pattern;
    if (!pack(contentDir, versionBumps))
        return false;
    publishClock();
    return true;
}

std::optional<std::vector<std::string>> ServedContent::rebuild(const std::string& contentDir) {
    const std::map<std::string, std::string> sources = readSources(contentDir);
    // A copy, kept only after a good pack: a package at bump 1 whose edit fails to pack is tried
    // at 2, and at 2 again next time.
    std::map<std::string, int> bumps = versionBumps;
    std::vector<std::string> renewed;
    for (const auto& [name, text] : sources) {
        const auto packed = packedSources.find(name);
        if (packed == packedSources.end() || packed->second != text) {
            ++bumps[name];
            renewed.push_back(name);
        }
    }
    if (!pack(contentDir, bumps))
        return std::nullopt;
    versionBumps = std::move(bumps);
    return renewed;
}

bool ServedContent::pack(const std::string& contentDir, const std::map<std::string, int>& bumps) {
    // Read before packing: an edit saved while the packer runs counts as a change the next time.
    std::map<std::string, std::string> sources = readSources(contentDir);
    const BuildSettings& settings = BuildSettings::get();
    PackerOptions options;
    options.sourceDir = contentDir;
    options.outDir = dir;
    options.mask = settings.packageMask;
    options.campaignPath = Packer::urlPath(settings.campaignUrl);
    options.ownAppId = settings.crosslaneAppId;
    options.wallPagePath = Packer::urlPath(settings.wallUrl);
    options.versionBumps = bumps;
    if (!Packer::run(options))
        return false;
    packedSources = std::move(sources);
    return true;
}

std::map<std::string, std::string> ServedContent::readSources(const std::string& contentDir) const {
    std::map<std::string, std::string> sources;
    for (const PackageInfo& info : PackageCatalog::packages()) {
        std::ifstream in(std::filesystem::path(contentDir) / "master" / (info.name + ".json"),
                         std::ios::binary);
        // A file that cannot be opened gives an empty text, and its package still gets an entry.
        sources[info.name].assign(std::istreambuf_iterator<char>(in), {});
    }
    return sources;
}

void ServedContent::publishClock() const {
    const std::string target = clockFile();
    const std::string temporary = target + ".tmp";
    {
        // The inner block closes the stream before the rename, so the finished text is what gets
        // published.
        std::ofstream out(temporary, std::ios::trunc);
        char text[32];
        std::snprintf(text, sizeof text, "%.3f\n", engine::Clock::getInstance().wallTime());
        out << text;
        if (!out) {
            engine::logError("runner: cannot write the device clock for the content server");
            return;
        }
    }
    // Renaming within one folder replaces the old file in one step, so a reader meets either the
    // old time or the new one, not a half-written one.
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error)
        engine::logError("runner: cannot publish the device clock: %s", error.message().c_str());
}
