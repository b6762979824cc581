#pragma once

#include <string>

// The runtime assets of a watched run: scrambled from the content's asset sources by sparvo-assets
// into a folder of the run's own, and again when a source changes, so that an edited picture shows
// without a build and the build's own assets stay as the build made them. Removed at the end.
class WatchedAssets {
public:
    WatchedAssets() = default;
    WatchedAssets(const WatchedAssets&) = delete;
    WatchedAssets& operator=(const WatchedAssets&) = delete;
    ~WatchedAssets();

    // False (logged) when the content has no asset sources or they do not build.
    bool build(const std::string& contentDir, const std::string& settingsFile);
    // False (logged) when they no longer build; the folder keeps what it held.
    bool rebuild();
    // Whether a changed file is one of the asset sources.
    bool isSource(const std::string& path) const;
    const std::string& folder() const { return dir; }

private:
    std::string dir;
    std::string sources;
    std::string settings;
};
