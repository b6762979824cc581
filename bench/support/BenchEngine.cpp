#include "BenchEngine.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <host/HostActivity.h>

#include <cstdlib>
#include <filesystem>

#include "OfflineBoot.h"
#include "PictureHeap.h"
#include "Utils/RandomUtil.h"

BenchEngine::~BenchEngine() {
    if (folder.empty())
        return;
    host::HostActivity::install(nullptr);
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

bool BenchEngine::start(const std::string& name, std::unique_ptr<engine::HttpTransport> transport,
                        host::HostActivity& host) {
    std::string pattern = "/tmp/sparvo-bench-" + name + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    folder = pattern + "/";
    keepPicturesInMapsOfTheirOwn();
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    OfflineBoot::prepareEngine(folder, SPARVO_ASSET_DIR, kStart, std::move(transport));
    host::HostActivity::install(&host);
    srand48(2027);
    // The weighted draws (the next item, the next quiz talk, an event chance) come from the system's
    // random device unless pinned, and a run must be the same run every time.
    BKUtils::RandomUtil::seedDraws(2027);
    return true;
}
