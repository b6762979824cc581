/*
 * Checks which bytes the picture decoder accepts, when the texture and sprite frame caches share
 * or reload what they hold, and that a compacted picture draws like a full one. Test pictures are
 * generated, encoded into the writable folder and read back, then either decoded straight from
 * memory or written as assets and loaded by path. Both caches are reached through their singletons
 * and hold counted references beside those of sprites and the autorelease pool. A test that drops
 * unused entries therefore runs a tick first, or the pool's references would keep new objects
 * alive.
 */
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/PlaceholderArt.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

#include <fstream>
#include <iterator>

#include "AssetFixture.h"

namespace {

using engine::RefPtr;
using engine::SpriteFrameCache;
using engine::TextureCache;

class CacheTest : public AssetFixture {
protected:
    // The encoded bytes of a generated picture of the given size.
    std::vector<std::uint8_t> pictureBytes(int width, int height, const char* extension = ".png") {
        RefPtr<engine::Image> image(
            engine::PlaceholderArt::createImage(width, height, {200, 40, 40, 255}, "x"));
        // The extension picks the encoding, and a later call with the same one overwrites this
        // file. The bytes are therefore returned in memory and stay valid whatever is encoded
        // next.
        const std::string path = writableDir + "encoded" + extension;
        EXPECT_TRUE(image->saveToFile(path));
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    }
    TextureCache& textures() { return *TextureCache::getInstance(); }
};

TEST_F(CacheTest, ImagesDecodeWithTheirPixelSizes) {
    for (const char* extension : {".png", ".jpg"}) {
        SCOPED_TRACE(extension);
        // The sides are unequal and no multiple of 8, so swapped sides would show, and so would a
        // JPEG size rounded up to whole blocks, such as 40x24.
        const auto bytes = pictureBytes(37, 21, extension);
        RefPtr<engine::Image> image(engine::Image::create());
        ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(image->getWidth(), 37);
        EXPECT_EQ(image->getHeight(), 21);
    }
    RefPtr<engine::Image> header(engine::Image::create());
    ASSERT_TRUE(header->initWithImageFile("demo/photo.jpg"));
    EXPECT_EQ(header->getHeight(), 180);
}

// A valid header and IHDR, then a tEXt chunk whose length points past the end of the file: the
// decoder once read the same chunk again and again without end.
std::vector<std::uint8_t> chunkPastTheEnd() {
    std::ifstream in(SPARVO_TEST_FIXTURE_DIR "/text-chunk-past-end.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture of 100000x100000 up to its first, empty IDAT chunk.
std::vector<std::uint8_t> hugeHeader() {
    // Each PNG chunk ends in a checksum over its type and data, so a different size in the IHDR
    // needs a new checksum too.
    const std::uint8_t start[] = {
        0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n',  // signature
        0,    0,    0,    13,  'I',  'H',  'D',  'R',  0,    1,    0x86, 0xa0, 0,
        1,    0x86, 0xa0, 8,   6,    0,    0,    0,    0xa8, 0x52, 0x0b, 0xc8,   // IHDR
        0,    0,    0,    0,   'I',  'D',  'A',  'T',  0x35, 0xaf, 0x06, 0x1e};  // IDAT
    return {std::begin(start), std::end(start)};
}

// A JPEG whose frame header claims another size.
std::vector<std::uint8_t> jpegClaiming(std::vector<std::uint8_t> jpeg, int width, int height) {
    // The marker that opens a baseline JPEG's frame header.
    const std::uint8_t frameMarker[] = {0xFF, 0xC0};
    const auto frame = std::search(jpeg.begin(), jpeg.end(), std::begin(frameMarker), std::end(frameMarker));
    EXPECT_NE(frame, jpeg.end());
    // EXPECT_NE records a failure but does not return, so this check keeps the copy below from
    // writing past the end.
    if (frame != jpeg.end()) {
        const std::uint8_t size[] = {static_cast<std::uint8_t>(height >> 8),
                                     static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(width >> 8),
                                     static_cast<std::uint8_t>(width)};
        // The size follows two bytes of marker, two of segment length and one of sample precision,
        // hence 5. Height comes before width, high byte first: 65535x2 is written as 00 02 FF FF.
        std::copy(std::begin(size), std::end(size), frame + 5);
    }
    return jpeg;
}

TEST_F(CacheTest, DamagedOrForeignBytesDecodeToNothing) {
    auto png = pictureBytes(30, 30);
    const auto jpeg = pictureBytes(30, 30, ".jpg");
    const std::vector<std::uint8_t> text = chunkPastTheEnd();
    // A missing fixture reads as an empty vector, which would repeat the "no bytes" case instead
    // of testing the chunk.
    ASSERT_EQ(text.size(), 44u);
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* logFragment;
    };
    // The two resized JPEGs each break one bound only. 65535x2 is just 131,070 pixels but too long
    // on one side; 8192x8192 is within 16384 on both sides but has 67,108,864 pixels, four times
    // the limit. The four-byte cut shows that the start of the signature is enough to be treated
    // as a PNG.
    const Case cases[] = {
        {{}, "no bytes"},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0}, "neither PNG nor JPEG"},
        {std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
         "cannot decode the PNG data"},
        {std::vector<std::uint8_t>(png.begin(), png.begin() + 4), "cannot decode the PNG data"},
        {text, "cannot decode the PNG data"},
        {hugeHeader(), "larger than 16384 on a side"},
        {jpegClaiming(jpeg, 65535, 2), "a JPEG of 65535x2 is larger than 16384 on a side"},
        {jpegClaiming(jpeg, 8192, 8192),
         "a JPEG of 8192x8192 is larger than 16384 on a side or 16777216 pixels"},
        {{0xFF, 0xD8, 0xFF, 0xDA, 0, 2}, "the JPEG data has no frame header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logFragment);
        // Without this the count below would include the lines of earlier cases; each refusal must
        // log exactly one.
        clearLog();
        RefPtr<engine::Image> image(engine::Image::create());
        EXPECT_FALSE(image->initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_TRUE(image->isEmpty());
        EXPECT_EQ(countLogged("Image: "), 1);
        EXPECT_TRUE(logged(c.logFragment));
    }
    // The bound leaves long, thin pictures alone.
    const auto wide = pictureBytes(8192, 2, ".jpg");
    RefPtr<engine::Image> image(engine::Image::create());
    // 8192x2 is only 16,384 pixels. Its width equals that of the refused 8192x8192, so the refusal
    // there came from the pixel count.
    EXPECT_TRUE(image->initWithImageData(wide.data(), wide.size()));
}

TEST_F(CacheTest, TextureCacheKeepsOneTexturePerFile) {
    engine::Texture2D* texture = textures().addImage("demo/item.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 96);
    EXPECT_EQ(textures().addImage("demo/item.png"), texture);
    EXPECT_EQ(textures().getTextureForKey("demo/item.png"), texture);
}

TEST_F(CacheTest, RemoveUnusedDropsOnlyWhatNothingElseHolds) {
    engine::Scene* scene = runScene();
    // The running scene holds the sprite and the sprite holds its texture, so this one must
    // survive. After the tick only the cache still holds the button's.
    scene->addChild(engine::Sprite::create("demo/item.png"));
    textures().addImage("demo/button.png");
    tick();  // the autorelease pool lets go of the new textures
    textures().removeUnusedTextures();
    EXPECT_NE(textures().getTextureForKey("demo/item.png"), nullptr);
    EXPECT_EQ(textures().getTextureForKey("demo/button.png"), nullptr);
}

TEST_F(CacheTest, RemoveAllLeavesLiveSpritesTheirTextures) {
    engine::Scene* scene = runScene();
    engine::Sprite* sprite = engine::Sprite::create("demo/item.png");
    scene->addChild(sprite);
    engine::Texture2D* before = sprite->getTexture();
    // Once the pool has let go, the sprite's reference is the only one left to keep the texture
    // alive through the removal; reading its width below relies on that.
    tick();
    textures().removeAllTextures();
    EXPECT_EQ(textures().getTextureCount(), 0u);
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_EQ(before->getPixelsWide(), 96);
    // The old texture is still alive, so its address cannot have been reused and a different
    // pointer does mean a new load.
    EXPECT_NE(textures().addImage("demo/item.png"), before);
}

TEST_F(CacheTest, RemovingAKeyMakesTheNextLoadReadTheFileAgain) {
    const std::string path = writeAsset("screenshot.png", pictureBytes(10, 10));
    EXPECT_EQ(textures().addImage(path)->getPixelsWide(), 10);
    writeAsset("screenshot.png", pictureBytes(20, 20));
    // The file has changed, but its key is still cached, so the old texture comes back without a
    // read.
    EXPECT_EQ(textures().addImage(path)->getPixelsWide(), 10);
    textures().removeTextureForKey(path);
    EXPECT_EQ(textures().addImage(path)->getPixelsWide(), 20);
}

// With decoded pictures kept, the assets' stay after a scene change drops their textures; what the
// game writes in its own folder is never served from them.
TEST_F(CacheTest, AFileOfTheWritableFolderIsReadAgainOnceItsTextureWentUnused) {
    // The limit is 1,048,576 bytes, and a 10x10 picture takes 400 at four bytes a pixel. It is
    // thus read again because of the folder it lies in, not for lack of room.
    textures().setDecodedBytesLimit(1u << 20);
    const std::string path = writeAsset("capture.png", pictureBytes(10, 10));
    EXPECT_EQ(textures().addImage(path)->getPixelsWide(), 10);
    EXPECT_EQ(textures().addImage("demo/item.png")->getPixelsWide(), 96);
    tick();
    textures().removeUnusedTextures();
    // A texture left in the cache would answer the next addImage by its key, and the decoded
    // pictures would not be tested at all.
    ASSERT_EQ(textures().getTextureCount(), 0u);
    writeAsset("capture.png", pictureBytes(20, 20));
    EXPECT_EQ(textures().addImage(path)->getPixelsWide(), 20);
    EXPECT_EQ(textures().addImage("demo/item.png")->getPixelsWide(), 96);
}

TEST_F(CacheTest, MissingImageLogsOnceAndDrawsAsAPlaceholder) {
    EXPECT_EQ(textures().addImage("demo/none.png"), nullptr);
    engine::Sprite* sprite = engine::Sprite::create("demo/none.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getImageFile(), "demo/none.png");
    // The file was asked for twice, by addImage and by the sprite, yet the failure is logged once.
    EXPECT_EQ(countLogged("cannot load the image demo/none.png"), 1);
}

TEST_F(CacheTest, SpriteSheetFramesWithTheSheetsOrAnExplicitTexture) {
    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("demo/sheet.plist"));
    engine::SpriteFrame* right = frames.getSpriteFrameByName("images/right.png");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getRect(), engine::Rect(64, 0, 64, 64));
    EXPECT_EQ(right->getTexture(), textures().getTextureForKey("demo/sheet.png"));
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName("images/left.png")->getContentSize(),
              engine::Size(64, 64));

    // Loading the same plist again with another texture replaces the frames already held under
    // these names.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("demo/sheet.plist", "demo/item.png"));
    EXPECT_EQ(frames.getSpriteFrameByName("images/left.png")->getTexture(),
              textures().getTextureForKey("demo/item.png"));

    frames.removeSpriteFramesFromFile("demo/sheet.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("images/left.png"), nullptr);
    EXPECT_FALSE(frames.addSpriteFramesWithFile("demo/sheet.plist", "demo/none.png"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("demo/none.plist"));
}

TEST_F(CacheTest, RemoveUnusedFramesKeepsFramesOfLiveSprites) {
    engine::Scene* scene = runScene();
    SpriteFrameCache& frames = *SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("demo/sheet.plist"));
    scene->addChild(engine::Sprite::createWithSpriteFrameName("images/left.png"));
    tick();
    // The live sprite holds the left frame; after the tick nothing but the cache holds the right
    // one.
    frames.removeUnusedSpriteFrames();
    EXPECT_NE(frames.getSpriteFrameByName("images/left.png"), nullptr);
    EXPECT_EQ(frames.getSpriteFrameByName("images/right.png"), nullptr);
}

TEST_F(CacheTest, AddedImageAndFrameUnderTheCallersKey) {
    RefPtr<engine::Image> image(engine::PlaceholderArt::createImage(8, 4, {0, 0, 255, 255}, ""));
    engine::Texture2D* texture = textures().addImage(image.get(), "capture-key");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(textures().getTextureForKey("capture-key"), texture);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture, {0, 0, 8, 4}), "shot");
    EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("shot"), nullptr);
    // The frame would span x from 4 to 12 on a texture 8 wide.
    EXPECT_EQ(engine::SpriteFrame::createWithTexture(texture, {4, 0, 8, 4}), nullptr);  // outside the texture
    textures().removeTextureForKey("capture-key");
    EXPECT_EQ(textures().getTextureForKey("capture-key"), nullptr);
}

// A picture of one colour keeps a single row and draws as the whole picture does.
TEST_F(CacheTest, APictureOfOneColourKeepsOneRowAndDrawsAsTheWholeOne) {
    constexpr int kWidth = 64, kHeight = 48;
    std::vector<std::uint8_t> rgba;
    for (int pixel = 0; pixel < kWidth * kHeight; ++pixel)
        rgba.insert(rgba.end(), {90, 160, 30, 200});
    RefPtr<engine::Image> whole(engine::Image::create());
    ASSERT_TRUE(whole->initWithRawData(rgba, kWidth, kHeight));
    ASSERT_TRUE(whole->saveToFile(writableDir + "plain-encoded.png"));
    std::ifstream in(writableDir + "plain-encoded.png", std::ios::binary);
    const std::string path = writeAsset(
        "plain.png",
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

    engine::Texture2D* compact = textures().addImage(path);
    ASSERT_NE(compact, nullptr);
    // With a pitch of 0, moving down a row does not advance the address, so all 48 rows read the
    // same 64 * 4 = 256 bytes instead of 12,288 for the whole picture.
    EXPECT_EQ(compact->getPitch(), 0);
    EXPECT_EQ(compact->getPixels().size(), static_cast<size_t>(kWidth) * 4);
    engine::Texture2D* full = textures().addImage(whole.get(), "whole");
    ASSERT_NE(full, nullptr);
    // A picture added as an Image under a key keeps its full rows, which gives the comparison its
    // uncompacted side.
    EXPECT_EQ(full->getPitch(), kWidth * 4);

    // The placements mix natural size, enlargement, mirroring and partial opacity, since a row
    // that is repeated rather than stored has to hold up in each.
    const auto drawn = [](engine::Texture2D* texture) {
        engine::Node* root = engine::Node::create();
        const struct {
            float x, y, scale;
            bool flipped;
            std::uint8_t opacity;
        } placements[] = {{40, 40, 1, false, 255},
                          {100, 90, 1.7f, false, 128},
                          {150, 40, 1, true, 90},
                          {190, 150, 2.3f, false, 255}};
        for (const auto& place : placements) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setPosition(place.x, place.y);
            sprite->setScale(place.scale);
            sprite->setFlippedX(place.flipped);
            sprite->setOpacity(place.opacity);
            root->addChild(sprite);
        }
        engine::Renderer renderer;
        RefPtr<engine::Image> picture(renderer.render(root, {200, 180}, {200, 180}));
        return picture ? picture->getPixels() : std::vector<std::uint8_t>();
    };
    const auto fromWhole = drawn(full);
    // A failed render returns an empty vector, and two failures would compare equal below.
    ASSERT_FALSE(fromWhole.empty());
    EXPECT_EQ(drawn(compact), fromWhole);
}

}  // namespace
