#include "ServedContent.h"

#include <engine/Clock.h>
#include <engine/InstallLayout.h>
#include <engine/Log.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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
    if (!mkdtemp(pattern.data())) {
        engine::logError("runner: cannot make a folder for the content server");
        return false;
    }
    dir = pattern;
    const BuildSettings& settings = BuildSettings::get();
    PackerOptions options;
    options.sourceDir = contentDir;
    options.outDir = dir;
    options.mask = settings.packageMask;
    options.campaignPath = Packer::urlPath(settings.campaignUrl);
    options.ownAppId = settings.crosslaneAppId;
    if (!Packer::run(options))
        return false;
    copyWallPage(contentDir);
    publishClock();
    return true;
}

std::string ServedContent::jqueryPath() {
    return engine::InstallLayout::dataDir() + "/web/jquery.min.js";
}

// Without the page the wall shows its error view; the run goes on either way.
void ServedContent::copyWallPage(const std::string& contentDir) const {
    namespace fs = std::filesystem;
    const std::string pagePath = Packer::urlPath(BuildSettings::get().wallUrl);
    if (pagePath.empty())
        return;
    const fs::path target = fs::path(dir) / pagePath;
    std::error_code error;
    fs::create_directories(target.parent_path(), error);
    if (!error)
        fs::copy_file(fs::path(contentDir) / kWallPageSource, target, error);
    if (!error)
        fs::copy_file(jqueryPath(), target.parent_path() / "jquery.min.js", error);
    if (error)
        engine::logError("runner: the wall page is not served: %s", error.message().c_str());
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
    std::filesystem::rename(temporary, target, error);
    if (error)
        engine::logError("runner: cannot publish the device clock: %s", error.message().c_str());
}
