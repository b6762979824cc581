#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MasterPackage.h"

struct PackerOptions {
    std::string sourceDir;       // holds master/<package>.json, campaign/campaign.json, web/wall/
    std::string outDir;          // receives prd/<package>.json.encrypted.zip, the campaign file, the wall
    std::uint8_t mask = 0;       // the settings' package mask
    std::string campaignPath;    // where the campaign file goes, relative to outDir
    std::string ownAppId;        // the settings' cross-promotion id; the campaign file must know it
    std::string wallPagePath;    // where the wall page goes, relative to outDir; empty: nowhere
    int syntheticTalkLines = 0;  // above 0: the talk package holds this many generated lines
    // Added to a package's version, by its name: a re-pack of edited sources announces them as new.
    std::map<std::string, int> versionBumps;
};

// Builds the six master packages, the campaign file and the wall page from their readable sources:
// the folder a static web server serves as it stands. Nothing is
// written unless every source is sound, so a content error never leaves a half-updated folder.
class Packer {
public:
    static bool run(const PackerOptions& options);

    // The six packages in version-index order, "subMaster" filled from the others' versions.
    static std::optional<std::vector<MasterPackage>> readPackages(
        const std::string& sourceDir, int syntheticTalkLines = 0,
        const std::map<std::string, int>& versionBumps = {});

    // The path of a URL after its host, without the leading "/"; empty when there is none.
    static std::string urlPath(const std::string& url);

    static const char* campaignSourceName() { return "campaign/campaign.json"; }
    static const char* wallPageSourceName() { return "web/wall/index.html"; }
    // The files beside the wall page in its source folder (its pictures), relative to it; nothing
    // when the folder cannot be read (logged).
    static std::optional<std::vector<std::string>> wallPageCompanions(const std::string& sourceDir);
    // Debian's jQuery as the build keeps it beside the assets; the wall page loads it from its own folder.
    static std::string jqueryPath();
};
