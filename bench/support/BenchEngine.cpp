#include "BenchEngine.h"

#include <engine/AssetManager.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/HttpClient.h>
#include <engine/Log.h>
#include <engine/ProcessState.h>
#include <host/HostActivity.h>

#include <cstdlib>
#include <filesystem>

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
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    engine::Clock::getInstance().useVirtualTime(kStart);
    engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::GLView::setDefaultFrameSize(engine::Size(640, 1133));
    engine::HttpClient::getInstance()->setTransport(std::move(transport));
    host::HostActivity::install(&host);
    srand48(2027);
    return true;
}
