/*
 * Resolves and reads files in a small asset tree that is built afresh under the writable folder
 * for each test. A name is tried against the search paths and then against the asset root, while
 * an absolute name goes straight to the file system. Two files called loading.csb hold different
 * texts, so the text read tells which one was found. The last test swaps in a reader of its own
 * and sees it used by the string reads too.
 */
#include <engine/AssetManager.h>
#include <engine/FileUtils.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"

namespace {

class FileUtilsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assetRoot = writableDir + "assets-root/";
        write(assetRoot + "csb/korvanto/UI/loading.csb", "root copy");
        write(assetRoot + "csb/loading.csb", "search path copy");
        write(assetRoot + "material/BG/bg.png", "bg");
        engine::AssetManager::getInstance().setRoot(assetRoot);
        engine::FileUtils::getInstance()->setSearchPaths({"csb", "material/BG"});
    }
    // The asset manager is shared by the whole process, so its root is taken off this test's
    // folder before the base fixture tears down.
    void TearDown() override {
        engine::AssetManager::getInstance().setRoot("");
        EngineFixture::TearDown();
    }
    static void write(const std::string& path, const std::string& text) {
        // An ofstream does not create missing folders, so they are made first. The temporary
        // stream closes at the end of its statement, so the text is on disk when this returns.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }
    std::string assetRoot;
};

TEST_F(FileUtilsTest, SearchPathsComeFirstThenTheAssetRoot) {
    auto* files = engine::FileUtils::getInstance();
    // Asset names resolve to paths relative to the asset root, not to absolute ones.
    EXPECT_EQ(files->fullPathForFilename("loading.csb"), "csb/loading.csb");
    EXPECT_EQ(files->fullPathForFilename("bg.png"), "material/BG/bg.png");
    EXPECT_EQ(files->fullPathForFilename("csb/korvanto/UI/loading.csb"), "csb/korvanto/UI/loading.csb");
    EXPECT_EQ(files->getStringFromFile("csb/korvanto/UI/loading.csb"), "root copy");
    // A name found nowhere gives an empty path, and reading it gives null data instead of
    // throwing.
    EXPECT_EQ(files->fullPathForFilename("nothing.csb"), "");
    EXPECT_TRUE(files->getDataFromFile("nothing.csb").isNull());
}

TEST_F(FileUtilsTest, AbsoluteNamesAreFileSystemPathsAndAssetNamesMayCarryTheAssetsPrefix) {
    auto* files = engine::FileUtils::getInstance();
    const std::string saved = files->getWritablePath() + "screenshot.jpg";
    write(saved, "jpeg");
    EXPECT_EQ(files->getWritablePath().back(), '/');
    EXPECT_EQ(files->fullPathForFilename(saved), saved);
    EXPECT_EQ(files->getStringFromFile(saved), "jpeg");
    EXPECT_TRUE(engine::AssetManager::getInstance().exists("assets/material/BG/bg.png"));
    // "search path copy" has 16 characters and "root copy" has 9, so the length also proves which
    // file was opened.
    EXPECT_EQ(engine::AssetManager::getInstance().open("assets/csb/loading.csb")->getLength(), 16u);
}

TEST_F(FileUtilsTest, AnOverridingReaderServesEveryRead) {
    struct Upper : engine::FileUtils {
        engine::Data getDataFromFile(const std::string& name) override {
            // The qualified call runs the base reader; an unqualified one would recurse into this
            // override.
            engine::Data data = FileUtils::getDataFromFile(name);
            auto bytes = data.takeBytes();
            for (auto& b : bytes)
                b = static_cast<std::uint8_t>(std::toupper(b));
            return engine::Data(std::move(bytes));
        }
    };
    engine::FileUtils::setInstance(std::make_unique<Upper>());
    // Fetched after the swap, since a pointer taken earlier would refer to the replaced instance.
    auto* files = engine::FileUtils::getInstance();
    EXPECT_EQ(files->getSearchPaths().size(), 2u);  // keeps the platform's settings
    EXPECT_EQ(files->getStringFromFile("loading.csb"), "SEARCH PATH COPY");
}

}  // namespace
