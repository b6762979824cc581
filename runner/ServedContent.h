#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The embedded content server's folder for one run: the packages built from the content sources,
// the wall page with its jQuery, and the file through which the server answers the run's own
// device clock. Removed at the end.
class ServedContent {
public:
    ServedContent() = default;
    ServedContent(const ServedContent&) = delete;
    ServedContent& operator=(const ServedContent&) = delete;
    ~ServedContent();

    // Packs contentDir into a new folder; false (logged) when the content is unsound.
    bool build(const std::string& contentDir);
    // Packs contentDir again into the same folder, each package whose source changed since the last
    // good pack under a new version, as an update ships it. The packages so renewed, or nothing
    // (logged) when the content is unsound; the folder then keeps the last good content.
    std::optional<std::vector<std::string>> rebuild(const std::string& contentDir);
    const std::string& folder() const { return dir; }
    std::string clockFile() const { return dir + "/device-clock"; }

    // Makes the server's next time answer the device clock as it is now. Every server-time request
    // passes here before it leaves, so the answer follows a virtual clock too.
    void publishClock() const;

private:
    bool pack(const std::string& contentDir, const std::map<std::string, int>& bumps);
    std::map<std::string, std::string> readSources(const std::string& contentDir) const;

    std::string dir;
    std::map<std::string, std::string> packedSources;  // each package's source text as last packed
    std::map<std::string, int> versionBumps;
};
