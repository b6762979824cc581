/*
 * Builds the whole output folder in memory first and writes it afterwards. Packer::run reads the
 * master packages, seals each into an archive, does the same for the campaign text and adds the
 * wall page's files, all as OutputFile entries in one list. A failure in any of these steps
 * returns before the first write. The order of the list matters: the master package enters it
 * first and is moved to the end just before writing. Versions flow one way, from the package
 * sources through the bumps into the "subMaster" rows.
 */
#include "Packer.h"

#include <engine/InstallLayout.h>
#include <engine/Log.h>
#include <engine/WholeFile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CampaignSource.h"
#include "MasterSourceReader.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "SyntheticTalk.h"

namespace {

// A finished file waiting for its write; path is the final place, and writeFile derives the
// temporary name from it.
struct OutputFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

// "subMaster" announces every other package's version; its rows come from the package sources
// so a version is written in one place only.
bool fillSubMaster(std::vector<MasterPackage>& packages) {
    // The packages must be in catalog order, with "master" at the front.
    PackageTable* subMaster = packages.front().findTable("subMaster");
    if (!subMaster->rows.empty()) {
        engine::logError(
            "master: \"subMaster\" rows are written from the package versions; give it columns only");
        return false;
    }
    // Checked before a row is built: the loop below adds a cell only for these four names, so any
    // other column would leave the rows narrower than the table.
    for (const auto& column : subMaster->columns) {
        if (column.name != "id" && column.name != "name" && column.name != "ver" &&
            column.name != "masterVer") {
            engine::logError("master: \"subMaster\" has the column \"%s\", which the packer cannot fill",
                             column.name.c_str());
            return false;
        }
    }
    // Starts at 1 to leave out "master" itself. One index serves both lists because readPackages
    // appends in catalog order.
    for (std::size_t type = 1; type < packages.size(); ++type) {
        const PackageInfo& info = PackageCatalog::packages()[type];
        PackageRow row;
        // Cells follow the declared column order. With the columns "id" and "masterVer", the
        // package at index 1 with version 3 gives the row [1, 3].
        for (const auto& column : subMaster->columns) {
            if (column.name == "id")
                row.emplace_back(static_cast<double>(type));
            if (column.name == "name")
                row.emplace_back(info.subMasterName);
            if (column.name == "ver")
                row.emplace_back(packages[type].appVersion);
            if (column.name == "masterVer")
                row.emplace_back(static_cast<double>(packages[type].version));
        }
        subMaster->rows.push_back(std::move(row));
    }
    return true;
}

bool writeFile(const OutputFile& file) {
    std::error_code error;
    // The error is not looked at here: if the folder could not be made, the stream below fails to
    // open and the test of out reports it.
    std::filesystem::create_directories(file.path.parent_path(), error);
    // Written beside and renamed, so a server never hands out half a file.
    const std::filesystem::path partial = file.path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            engine::logError("cannot write %s", partial.c_str());
            return false;
        }
    }
    // The partial file lies in the target's own folder, so this stays within one file system and
    // replaces an existing file in one step.
    std::filesystem::rename(partial, file.path, error);
    if (error) {
        engine::logError("cannot move %s into place: %s", file.path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path) {
    std::string why;
    const std::optional<std::string> bytes = engine::WholeFile::read(path, engine::WholeFile::kMaxBytes, why);
    if (!bytes) {
        engine::logError("cannot read %s: %s", path.c_str(), why.c_str());
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
}

// The sample wall page with the files beside it (its app icons) and Debian's jQuery, where the
// settings' wall URL points, so that the folder is the whole static site. Content without a page
// leaves the wall to another host.
bool addWallPage(const PackerOptions& options, std::vector<OutputFile>& files) {
    const std::filesystem::path source =
        std::filesystem::path(options.sourceDir) / Packer::wallPageSourceName();
    if (options.wallPagePath.empty() || !std::filesystem::exists(source))
        return true;
    const std::filesystem::path page = std::filesystem::path(options.outDir) / options.wallPagePath;
    // Both files are read before the test, so if both are unreadable the log names both.
    auto pageBytes = readBytes(source);
    auto jquery = readBytes(Packer::jqueryPath());
    if (!pageBytes || !jquery)
        return false;
    files.push_back({page, std::move(*pageBytes)});
    files.push_back({page.parent_path() / "jquery.min.js", std::move(*jquery)});
    const auto companions = Packer::wallPageCompanions(options.sourceDir);
    if (!companions)
        return false;
    // A name may include subfolders: "icons/a.png" goes to icons/a.png below the page's output
    // folder, which writeFile creates. Relative links in the page therefore keep working.
    for (const std::string& name : *companions) {
        auto bytes = readBytes(source.parent_path() / name);
        if (!bytes)
            return false;
        files.push_back({page.parent_path() / name, std::move(*bytes)});
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> Packer::wallPageCompanions(const std::string& sourceDir) {
    const std::filesystem::path page = std::filesystem::path(sourceDir) / wallPageSourceName();
    const std::filesystem::path folder = page.parent_path();
    std::vector<std::string> names;
    std::error_code error;
    // The error_code forms report a failed open or step through error instead of throwing. The
    // loop then ends, and the test after it tells a failure from a normal end.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Folders are walked but not listed. The page itself is left out because addWallPage adds
        // it separately, under the output name from the settings.
        if (it->is_regular_file() && it->path() != page)
            names.push_back(it->path().lexically_relative(folder).string());
    }
    if (error) {
        engine::logError("cannot read the wall page's folder %s: %s", folder.c_str(),
                         error.message().c_str());
        return std::nullopt;
    }
    // The same order on every file system, so the packer writes in the same order every run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Packer::jqueryPath() {
    return engine::InstallLayout::dataDir() + "/web/jquery.min.js";
}

// Stops at the first source that fails, so a returned list holds every catalog package at its
// catalog index.
std::optional<std::vector<MasterPackage>> Packer::readPackages(
    const std::string& sourceDir, int syntheticTalkLines, const std::map<std::string, int>& versionBumps) {
    std::vector<MasterPackage> packages;
    for (const auto& info : PackageCatalog::packages()) {
        const std::string path =
            (std::filesystem::path(sourceDir) / "master" / (info.name + ".json")).string();
        auto package = MasterSourceReader::read(path, info);
        if (!package)
            return std::nullopt;
        if (info.name == "talk" && syntheticTalkLines > 0)
            SyntheticTalk::fill(*package, syntheticTalkLines);
        // Bumps must be added before fillSubMaster copies the versions: a source at version 3 with
        // a bump of 2 is announced as 5. Packages without an entry keep their version.
        if (const auto bump = versionBumps.find(info.name); bump != versionBumps.end())
            package->version += bump->second;
        packages.push_back(std::move(*package));
    }
    if (!fillSubMaster(packages))
        return std::nullopt;
    return packages;
}

std::string Packer::urlPath(const std::string& url) {
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (slash == std::string::npos)
        return {};
    return url.substr(slash + 1, url.find_first_of("?#", slash) - slash - 1);
}

bool Packer::run(const PackerOptions& options) {
    auto packages = readPackages(options.sourceDir, options.syntheticTalkLines, options.versionBumps);
    if (!packages)
        return false;

    std::vector<OutputFile> files;
    const std::filesystem::path out(options.outDir);
    // Keeps the order of the packages, which puts the master archive at index 0, where the
    // rotation below expects it.
    for (const auto& package : *packages) {
        auto archive = PackageEncoder::seal(package, options.mask);
        if (!archive)
            return false;
        files.push_back({out / "prd" / PackageCatalog::find(package.name)->fileName(), std::move(*archive)});
    }

    // Joining an empty path to the output folder would name the folder itself, not a file in it.
    if (options.campaignPath.empty()) {
        engine::logError("the settings' campaign URL names no file");
        return false;
    }
    const std::string campaignSource =
        (std::filesystem::path(options.sourceDir) / campaignSourceName()).string();
    auto campaign = CampaignSource::read(campaignSource, options.ownAppId);
    if (!campaign)
        return false;
    const std::filesystem::path campaignFile = out / options.campaignPath;
    // Only the last part of the source name is used, so the archive's entry is "campaign.json"
    // without its folder.
    const std::string entryName = std::filesystem::path(campaignSourceName()).filename().string();
    auto campaignArchive = PackageEncoder::seal(entryName, *campaign, options.mask);
    if (!campaignArchive)
        return false;
    files.push_back({campaignFile, std::move(*campaignArchive)});
    if (!addWallPage(options, files))
        return false;

    // The master package (the first) announces the others' versions, so it goes out last: a server
    // that serves this folder while it is written never names a version whose package is not there.
    std::rotate(files.begin(), files.begin() + 1, files.end());

    // The first failed write ends the run. Files before it stay replaced, while the master
    // package, last in the list, has not yet been put in place.
    for (const auto& file : files) {
        if (!writeFile(file))
            return false;
        engine::logInfo("wrote %s (%zu bytes)", file.path.c_str(), file.bytes.size());
    }
    return true;
}
