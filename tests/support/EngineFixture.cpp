/*
 * Builds a controlled engine for each test and gives helpers to drive it. Starting hooks the log,
 * opened URLs, clock, writable path and HTTP transport to the fixture, and a simulated process
 * restart repeats just that part. Tests then move time by ticks, look up nodes in the running
 * scene and send touches through the director, and the captured lines show what happened.
 */
#include "EngineFixture.h"

#include <engine/AssetManager.h>
#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/HttpClient.h>
#include <engine/ProcessState.h>
#include <engine/UrlOpener.h>

void EngineFixture::SetUp() {
    folder = std::make_unique<TempFolder>("sparvo-test");
    writableDir = folder->path();
    startEngine();
}

// Needs writableDir to be set already. The two hooks capture this fixture, so they must not be
// called after it is gone.
void EngineFixture::startEngine() {
    engine::setLogSink(
        [this](engine::LogLevel level, const std::string& line) { logLines.emplace_back(level, line); });
    engine::UrlOpener::setOpener([this](const std::string& url) { openedUrls.push_back(url); });
    engine::Clock::getInstance().useVirtualTime(kStartTime);
    engine::FileUtils::getInstance()->setWritablePath(writableDir);
    engine::GLView::setDefaultFrameSize(engine::Size(640, 1133));
    auto table = std::make_unique<engine::HttpTableTransport>();
    // The plain pointer is taken before the move, which leaves the local owner empty.
    http = table.get();
    engine::HttpClient::getInstance()->setTransport(std::move(table));
}

void EngineFixture::TearDown() {
    // Process state is reset while the writable folder still exists, and the folder goes last.
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
    engine::setLogSink(nullptr);
    folder.reset();
}

// The folder, captured log lines and opened URLs survive. The HTTP table is a new one, so answers
// set before the restart have to be set again.
void EngineFixture::restartProcess() {
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(nullptr);
    startEngine();
}

engine::Scene* EngineFixture::runEmptyScene() {
    if (!director()->getOpenGLView())
        director()->setOpenGLView(engine::GLView::create("test"));
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    return scene;
}

// The condition is tested before each tick and once more after the last, so maxTicks of 0 still
// tests it once without ticking.
bool EngineFixture::runUntil(const std::function<bool()>& condition, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        if (condition())
            return true;
        engine::Clock::getInstance().advanceVirtual(director()->getTickStep());
        tick();
    }
    return condition();
}

engine::Node* EngineFixture::find(const std::string& path) const {
    engine::Node* node = director()->getRunningScene();
    if (!node)
        return nullptr;
    if (path.rfind("//", 0) == 0)
        return node->findChild(path);
    size_t start = 0;
    // For "a/b" the first pass looks up "a" and moves start to 2, and the second finds no slash,
    // looks up "b" and stops. A missing child ends the walk with null.
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        node = node->getChildByName(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

void EngineFixture::touch(engine::TouchPhase phase, const engine::Vec2& location, int id) {
    director()->handleTouch(phase, id, location);
}

void EngineFixture::tapAt(const engine::Vec2& location) {
    touch(engine::TouchPhase::Began, location);
    touch(engine::TouchPhase::Ended, location);
}

void EngineFixture::tap(const engine::Node* node) {
    // A failed assertion leaves only this helper, so the calling test goes on with the failure
    // recorded and no touch sent.
    ASSERT_NE(node, nullptr);
    const engine::Size& size = node->getContentSize();
    // Half the content size is the centre in the node's own space, (50, 20) for 100 by 40, and the
    // conversion applies the transforms of its parents.
    tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
}

int EngineFixture::countLogged(const std::string& fragment) const {
    int count = 0;
    // Counts matching lines, so a fragment that occurs twice in one line counts once.
    for (const auto& [level, line] : logLines) {
        if (line.find(fragment) != std::string::npos)
            ++count;
    }
    return count;
}
