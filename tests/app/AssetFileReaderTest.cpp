/*
 * Writes small files under an asset root and in the writable folder and reads them back through
 * the engine's file utilities, which are an AssetFileReader once the game is launched. The reader
 * applies the package mask to what it reads, so assets are stored masked and come back plain.
 * SetUp sets the root, launches and then fetches the mask; TearDown resets the root because the
 * asset manager is shared.
 */
#include <engine/AssetManager.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "Utils/AssetFileReader.h"
#include "Utils/BuildSettings.h"

namespace {

class AssetFileReaderTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        assetRoot = writableDir + "apk/";
        engine::AssetManager::getInstance().setRoot(assetRoot);
        launch();
        mask = BuildSettings::get().packageMask;
    }
    void TearDown() override {
        engine::AssetManager::getInstance().setRoot("");
        GameFixture::TearDown();
    }
    void writeFile(const std::string& path, std::string bytes, bool scramble) {
        // XOR undoes itself, so the reader's mask restores the byte. With a mask of 90, '0' (48)
        // is stored as 106, and 106 ^ 90 is 48 again.
        if (scramble)
            for (auto& c : bytes)
                c = static_cast<char>(c ^ mask);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    engine::FileUtils& files() { return *engine::FileUtils::getInstance(); }
    std::string assetRoot;
    std::uint8_t mask = 0;
};

TEST_F(AssetFileReaderTest, PackagedAssetsComeBackUnscrambledThroughTheSearchPaths) {
    ASSERT_NE(dynamic_cast<AssetFileReader*>(&files()), nullptr);
    writeFile(assetRoot + "csb/korvanto/UI/loading.csb", "0123456789", true);
    EXPECT_EQ(files().getStringFromFile("loading.csb"), "0123456789");
    // There is no assets folder under the root, so the reader has to take that prefix as the root
    // itself.
    EXPECT_EQ(files().getDataFromFile("assets/csb/korvanto/UI/loading.csb").getSize(), 10u);
}

TEST_F(AssetFileReaderTest, AFileTheGameWroteComesBackScrambled) {
    const std::string capture = files().getWritablePath() + "screenshot.jpg";
    writeFile(capture, "JPEG", false);
    engine::Data data = files().getDataFromFile(capture);
    ASSERT_EQ(data.getSize(), 4u);
    // The file was written plain, yet the mask is applied on reading. A caller that wants the real
    // bytes has to apply it once more.
    EXPECT_EQ(data.getBytes()[0] ^ mask, 'J');
}

TEST_F(AssetFileReaderTest, MissingAssetsAndNamesThatLeaveTheAssetFoldersGiveNothing) {
    writeFile(assetRoot + "csb/ok.csb", "x", true);
    // This file exists outside the root, so a null result for it is a refusal and not a missing
    // file.
    writeFile(writableDir + "secret.txt", "s", true);
    for (const char* name :
         {"../secret.txt", "csb/../../secret.txt", "csb\\ok.csb", "/etc/hostname", "nothing.csb"}) {
        EXPECT_TRUE(files().getDataFromFile(name).isNull()) << name;
    }
    // Two names climb with "..", one has a backslash and one is absolute. The fifth, nothing.csb,
    // is well formed and merely absent, so it gets the other message.
    EXPECT_EQ(countLogged("refusing the asset name"), 4);
    EXPECT_TRUE(logged("asset is nullptr"));
    EXPECT_EQ(files().getStringFromFile("csb/ok.csb"), "x");
}

TEST_F(AssetFileReaderTest, EmptyOrMissingFilesOfTheWritableFolderAreReportedByName) {
    const std::string empty = files().getWritablePath() + "empty.bin";
    writeFile(empty, "", false);
    const std::string missing = files().getWritablePath() + "missing.bin";
    for (const std::string& name : {empty, missing}) {
        // Both cases give null data, so the caller can't tell an empty file from a missing one.
        EXPECT_TRUE(files().getDataFromFile(name).isNull()) << name;
        EXPECT_TRUE(logged("Get data from file(" + name + ") failed!")) << name;
    }
}

}  // namespace
