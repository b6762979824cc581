/*
 * Fills a fresh temporary folder with what the content server hands out, keeps its clock file
 * current and deletes the folder on destruction. build() must succeed before publishClock() is of
 * use, since the clock file lives in that folder.
 */
#include "ServedContent.h"

#include <engine/Clock.h>
#include <engine/Log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Packer.h"
#include "Utils/BuildSettings.h"

ServedContent::~ServedContent() {
    // Empty until build() has made a folder, so there is nothing to delete.
    if (dir.empty())
        return;
    std::error_code error;
    // The overload with an error code reports failure without throwing, as a destructor must not
    // throw.
    std::filesystem::remove_all(dir, error);
}

bool ServedContent::build(const std::string& contentDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-served-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters.
    if (!mkdtemp(pattern.data())) {
        engine::logError("runner: cannot make a folder for the content server");
        return false;
    }
    // Kept before packing, so the destructor also removes the folder of a failed build.
    dir = pattern;
    const BuildSettings& settings = BuildSettings::get();
    PackerOptions options;
    options.sourceDir = contentDir;
    options.outDir = dir;
    options.mask = settings.packageMask;
    options.campaignPath = Packer::urlPath(settings.campaignUrl);
    options.ownAppId = settings.crosslaneAppId;
    options.wallPagePath = Packer::urlPath(settings.wallUrl);
    if (!Packer::run(options))
        return false;
    publishClock();
    return true;
}

void ServedContent::publishClock() const {
    const std::string target = clockFile();
    const std::string temporary = target + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        char text[32];
        std::snprintf(text, sizeof text, "%.3f\n", engine::Clock::getInstance().wallTime());
        out << text;
        if (!out) {
            engine::logError("runner: cannot write the device clock for the content server");
            return;
        }
    }
    std::error_code error;
    // The stream is closed by now, and a rename within one folder replaces the old file in one
    // step, so a reader finds no half-written time.
    std::filesystem::rename(temporary, target, error);
    if (error)
        engine::logError("runner: cannot publish the device clock: %s", error.message().c_str());
}
