/*
 * Walks the source folder of the assets for names and loads each one through the engine, which
 * finds it in the built folder. A file passes if it loads and has the expected form or size, and
 * the whole run passes only if nothing at warning level or above was logged. Listing the sources
 * means a new asset is covered without touching the tests.
 */
#include <engine/CSLoader.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Json.h>
#include <engine/PropertyList.h>
#include <engine/SpriteFrameCache.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "AppDelegate.h"
#include "AssetFixture.h"

namespace {

namespace fs = std::filesystem;

// Every authored file under content/assets loads cleanly from the built, scrambled asset folder,
// finding bare names through the game's search paths.
class AuthoredAssetsTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        // Set after the base fixture's own set-up, so that the game's paths are the ones in force.
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths());
    }
    // Returns paths relative to the source root, the form in which the engine is asked for them.
    // The order is whatever the directory walk yields, so callers must not rely on it.
    std::vector<std::string> sources(const std::string& extension) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(SPARVO_ASSET_SOURCE_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() == extension)
                names.push_back(fs::relative(entry.path(), SPARVO_ASSET_SOURCE_DIR).string());
        }
        return names;
    }
    void expectCleanLog() {
        for (const auto& [level, line] : logLines) {
            EXPECT_LT(level, engine::LogLevel::Warning) << line;
        }
    }
};

TEST_F(AuthoredAssetsTest, PropertyListsSheetsAndSceneFilesLoad) {
    // Without scene files the second loop would pass by doing nothing.
    ASSERT_FALSE(sources(".csb").empty());
    for (const auto& name : sources(".plist")) {
        SCOPED_TRACE(name);
        const engine::PropertyList list = engine::PropertyList::load(name);
        EXPECT_TRUE(list.isDictionary());
        // Sheets first: scene files may name their frames.
        if (list["frames"].isDictionary()) {
            // Only a list with a "frames" dictionary is a sprite sheet; other property lists need
            // no more than a dictionary at the root.
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name));
        }
    }
    for (const auto& name : sources(".csb")) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::CSLoader::createNode(name), nullptr);
        EXPECT_NE(engine::CSLoader::createTimeline(name), nullptr);
    }
    expectCleanLog();
}

TEST_F(AuthoredAssetsTest, GeneratedPicturesHaveTheirDescribedSizes) {
    int pictures = 0;
    for (const auto& description : sources(".json")) {
        if (fs::path(description).filename() != "images.json")
            continue;
        // The description is read straight from the sources, while the pictures it lists are
        // loaded through the engine.
        std::ifstream in(fs::path(SPARVO_ASSET_SOURCE_DIR) / description);
        picojson::value root;
        ASSERT_TRUE(engine::parseJson(root, in).empty()) << description;
        for (const auto& item : root.get("images").get<picojson::array>()) {
            // File names in a description are relative to its own folder: item.png listed in
            // demo/images.json becomes demo/item.png.
            const std::string name =
                (fs::path(description).parent_path() / item.get("file").to_str()).string();
            SCOPED_TRACE(name);
            engine::RefPtr<engine::Image> image(engine::Image::create());
            ASSERT_TRUE(image->initWithImageFile(name));
            EXPECT_EQ(image->getWidth(), item.get("size").get(0).get<double>());
            EXPECT_EQ(image->getHeight(), item.get("size").get(1).get<double>());
            ++pictures;
        }
    }
    // Guards against a run that found no description or only empty ones.
    EXPECT_GT(pictures, 0);
    expectCleanLog();
}

}  // namespace
