/*
 * Saves pictures with the engine's Image, loads them through CapturedImage::reloadTexture and
 * checks which texture the cache then holds under the path.
 */
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/TextureCache.h>

#include <fstream>

#include "ShareFixture.h"
#include "Utils/CapturedImage.h"

namespace {

using BKUtils::CapturedImage;

class CapturedImageTest : public ShareFixture {};

// The game's reader masks what it reads; a picture the game wrote itself is masked once more.
TEST_F(CapturedImageTest, APictureTheGameWroteReadsBackAndReplacesTheCachedOne) {
    const std::string path = writableDir + "shot.png";
    engine::RefPtr<engine::Image> picture(engine::Image::create());
    // 4 by 4 pixels of four bytes each, all 200, so any byte read back can stand for the whole
    // picture.
    ASSERT_TRUE(picture->initWithRawData(std::vector<std::uint8_t>(4 * 4 * 4, 200), 4, 4));
    ASSERT_TRUE(picture->saveToFile(path));
    engine::Texture2D* first = CapturedImage::reloadTexture(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixels()[0], 200);
    EXPECT_EQ(CapturedImage::reloadTexture(path), first);  // the same file is not read again

    // Same path but another size, so a width of 2 instead of 4 proves that the new file was read.
    ASSERT_TRUE(picture->initWithRawData(std::vector<std::uint8_t>(2 * 2 * 4, 50), 2, 2));
    ASSERT_TRUE(picture->saveToFile(path));
    engine::Texture2D* second = CapturedImage::reloadTexture(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 2);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(path), second);
}

TEST_F(CapturedImageTest, AMissingOrDamagedFileGivesNoTexture) {
    EXPECT_EQ(CapturedImage::reloadTexture(writableDir + "none.jpg"), nullptr);
    const std::string damaged = writableDir + "damaged.jpg";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(damaged) << "not a picture";
    EXPECT_EQ(CapturedImage::reloadTexture(damaged), nullptr);
    // A failed load must leave no entry behind under the path.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(damaged), nullptr);
}

}  // namespace
