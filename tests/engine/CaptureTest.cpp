/*
 * Takes captures of a running demo room and follows the outcome from the request to the callback.
 * Asking for a capture only queues it; the next tick draws, writes the file and reports, so both
 * tests tick before they look at the result. The success case then takes the file through the
 * reader, the package mask and the image decoder.
 */
#include <engine/CSLoader.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Scene.h>
#include <engine/ScreenCapture.h>

#include "AssetFixture.h"
#include "Utils/BuildSettings.h"
#include "Utils/PackageMask.h"

namespace {

class CaptureTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        runScene()->addChild(engine::CSLoader::createNode("demo/demo_room.csb"));
    }
};

// The share popups read the capture back through the game's reader, which scrambles files the
// game wrote itself, and mask it again before decoding.
TEST_F(CaptureTest, CaptureRoundTripsThroughTheReaderAfterADrawnTick) {
    std::vector<std::pair<bool, std::string>> results;
    engine::ScreenCapture::captureScreen(
        [&](bool ok, const std::string& path) { results.emplace_back(ok, path); }, "screenshot.jpg");
    EXPECT_TRUE(results.empty());
    tick();
    // An ASSERT, because the lines below index results[0], which must not be touched when the
    // callback never came.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_EQ(results[0].second, writableDir + "screenshot.jpg");

    std::vector<std::uint8_t> bytes =
        engine::FileUtils::getInstance()->getDataFromFile(results[0].second).takeBytes();
    PackageMask::apply(bytes, BuildSettings::get().packageMask);
    engine::RefPtr<engine::Image> image(engine::Image::create());
    ASSERT_TRUE(image->initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image->getWidth(), 640);
    EXPECT_EQ(image->getHeight(), 1133);
    // The sampled row is 1133 - 950 = 183. Green may differ from 0xc7 (199) by up to 8, so 191 to
    // 207 passes, which leaves room for JPEG loss.
    const engine::Color4B room = image->getPixel(100, 1133 - 950);
    EXPECT_NEAR(room.g, 0xc7, 8);

    tick();
    EXPECT_EQ(results.size(), 1u);  // one capture, one callback
}

TEST_F(CaptureTest, UnwritableTargetReportsFailure) {
    // Both flags start opposite to what is expected, so neither check can pass unless the callback
    // wrote them.
    bool called = false, succeeded = true;
    engine::ScreenCapture::captureScreen(
        [&](bool ok, const std::string&) {
            called = true;
            succeeded = ok;
        },
        "no/such/folder/shot.jpg");
    tick();
    EXPECT_TRUE(called);
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(logged("was not written"));
}

}  // namespace
