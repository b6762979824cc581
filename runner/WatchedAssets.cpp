/*
 * Builds a run's own copy of the assets by running a separate builder program and waiting for it.
 * The first build notes the source folder and settings file and makes a temporary output folder;
 * each rebuild reuses all three, so it needs a first build that got that far.
 */
#include "WatchedAssets.h"

#include <engine/Log.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"

namespace {

constexpr const char* kBuilder = "sparvo-assets";

}  // namespace

WatchedAssets::~WatchedAssets() {
    if (dir.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    // The log lies beside the folder, not in it, so it has to be removed separately.
    std::filesystem::remove(dir + ".log", error);
}

bool WatchedAssets::build(const std::string& contentDir, const std::string& settingsFile) {
    sources = (std::filesystem::path(contentDir) / "assets").lexically_normal().string();
    settings = settingsFile;
    std::error_code error;
    if (!std::filesystem::is_directory(sources, error)) {
        engine::log(engine::LogLevel::Warning, "runner: %s holds no asset sources; pictures show as built",
                    contentDir.c_str());
        return false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "sparvo-assets-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        engine::logError("runner: cannot make a folder for the watched assets");
        return false;
    }
    dir = pattern;
    return rebuild();
}

bool WatchedAssets::rebuild() {
    const std::string program = ChildProcess::sibling(kBuilder);
    if (program.empty()) {
        engine::logError("runner: no %s beside this program; pictures show as built", kBuilder);
        return false;
    }
    std::string error;
    const std::string report = dir + ".log";
    const pid_t pid = ChildProcess::start(
        {program, "--settings", settings, "--source", sources, "--out", dir}, report, error);
    // A negative pid means the builder did not start, so there is nothing to wait for.
    if (pid >= 0 && ChildProcess::wait(pid) == 0)
        return true;
    // Its last line says why.
    std::ifstream in(report);
    // Keeps the last non-empty line; if the report has none, the error from the start stays.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty())
            error = line;
    }
    engine::logError("runner: the asset sources in %s do not build: %s", sources.c_str(), error.c_str());
    return false;
}

bool WatchedAssets::isSource(const std::string& path) const {
    const std::string normal = std::filesystem::path(path).lexically_normal().string();
    // The added slash keeps a neighbour such as "assets-old/a.png" from matching "assets". Before
    // the first build the source path is empty and nothing matches.
    return !sources.empty() && normal.starts_with(sources + "/");
}
