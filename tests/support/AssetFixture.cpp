/*
 * Adds masked asset reading to the plain engine fixture. Set-up points the asset manager at the
 * built assets and installs a file reader that holds the package mask. Files that a test writes
 * are masked with the same value, so the reader can treat them like packaged ones.
 */
#include "AssetFixture.h"

#include <engine/AssetManager.h>
#include <engine/AutoreleasePool.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/Scene.h>

#include <fstream>

#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

void AssetFixture::SetUp() {
    // The base set-up comes first because it starts the engine and fills writableDir, which
    // writeAsset needs.
    EngineFixture::SetUp();
    engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
    engine::FileUtils::setInstance(std::make_unique<AssetFileReader>(BuildSettings::get().packageMask));
}

void AssetFixture::TearDown() {
    EngineFixture::TearDown();
    // A test that never ticks leaves its new objects in the pool, which only a tick or the
    // director's end would drain.
    engine::AutoreleasePool::getInstance().drain();
    engine::AssetManager::getInstance().setRoot("");
}

engine::Scene* AssetFixture::runScene() {
    // The view is made once, so a later call in the same test replaces the scene but keeps the
    // view.
    if (!director()->getOpenGLView()) {
        engine::GLView* view = engine::GLView::create("test");
        view->setDesignResolutionSize(640, 1133, engine::ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
    }
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    return scene;
}

std::string AssetFixture::writeAsset(const std::string& name, const std::string& contents) const {
    return writeAsset(name, std::vector<std::uint8_t>(contents.begin(), contents.end()));
}

std::string AssetFixture::writeAsset(const std::string& name, std::vector<std::uint8_t> contents) const {
    // The bytes were taken by value, so masking them in place leaves the caller's data plain.
    PackageMask::apply(contents, BuildSettings::get().packageMask);
    const std::string path = writableDir + name;
    // Binary mode keeps the masked bytes as they are, and the stream closes on return, so the file
    // is complete when the caller gets its path.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(contents.data()), static_cast<std::streamsize>(contents.size()));
    return path;
}
