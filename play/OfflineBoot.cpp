/*
 * Prepares the engine for a run without a network, then feeds it content from a folder. The engine
 * settings come first, since the clock, asset root, writable path and frame size are meant to be
 * in place before the application exists. Import then takes each package through the same parser
 * as a download.
 */
#include "OfflineBoot.h"

#include <engine/AssetManager.h>
#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/HttpClient.h>
#include <engine/HttpResponse.h>

#include <memory>

#include "OfflineTransport.h"
#include "PackageCatalog.h"
#include "PackageEncoder.h"
#include "Packer.h"
#include "Scene/LogoScene.h"
#include "Utils/BuildSettings.h"

void OfflineBoot::prepareEngine(const std::string& writableFolder, const std::string& assetDir, double start,
                                std::unique_ptr<engine::HttpTransport> transport) {
    engine::Clock::getInstance().useVirtualTime(start);
    engine::AssetManager::getInstance().setRoot(assetDir);
    engine::FileUtils::getInstance()->setWritablePath(writableFolder);
    engine::GLView::setDefaultFrameSize(engine::Size(640, 1133));
    engine::HttpClient::getInstance()->setTransport(transport ? std::move(transport)
                                                              : std::make_unique<OfflineTransport>());
}

bool OfflineBoot::importContent(const std::string& contentDir) {
    const auto packages = Packer::readPackages(contentDir);
    if (!packages)
        return false;
    for (const MasterPackage& package : *packages) {
        const PackageInfo* info = PackageCatalog::find(package.name);
        // The package is sealed with the mask from the build settings, and its catalogue entry
        // supplies the type the parser needs.
        const auto archive = PackageEncoder::seal(package, BuildSettings::get().packageMask);
        if (!info || !archive)
            return false;
        // A made-up successful transfer carries the archive, so no request object is needed. The
        // first failure ends the import without undoing packages already parsed.
        engine::HttpTransferResult result;
        result.completed = true;
        result.status = 200;
        result.body.assign(archive->begin(), archive->end());
        engine::HttpResponse response(nullptr, std::move(result));
        if (!LogoScene::onParse(&response, static_cast<kMasterType>(info->type)))
            return false;
    }
    return true;
}
