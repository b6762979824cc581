/*
 * Checks two helpers against the real engine: one plays a named animation from a timeline file and
 * reports its end, the other turns base64 text into a button's picture. Both need a running scene,
 * and the animation's callbacks arrive only while advance moves time on.
 */
#include <engine/ActionTimeline.h>
#include <engine/Image.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>
#include <engine/Widget.h>

#include "AssetFixture.h"
#include "Utils/Util.h"

namespace {

class UtilTest : public AssetFixture {};

TEST_F(UtilTest, DoActionQueuesTheCallbackAtEveryLastFrameAndRunsItLater) {
    engine::Scene* scene = runScene();
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    int once = 0, looped = 0;
    ASSERT_NE(BKUtils::Util::doAction(
                  "demo/demo_timeline.csb", "in", node, [&] { ++once; }, false),
              nullptr);
    // A second node keeps the looping run apart from the single one, so each counter belongs to
    // one animation.
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    BKUtils::Util::doAction(
        "demo/demo_timeline.csb", "in", other, [&] { ++looped; }, true);
    advance(2.0);  // "in" is 15 frames
    EXPECT_EQ(once, 1);
    // The looping run calls back at the end of each pass; a lower bound keeps the test free of
    // exact frame timing.
    EXPECT_GE(looped, 3);
    EXPECT_EQ(BKUtils::Util::doAction("demo/missing.csb", "in", node, nullptr, false), nullptr);
}

TEST_F(UtilTest, Base64PictureBecomesTheButtonsThreeLooks) {
    runScene();
    // A 1×1 PNG.
    const std::string png =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
    engine::Button* button = engine::Button::create();
    engine::RefPtr<engine::Image> image(engine::Image::create());
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    // Gives up the reference that came with new, so the RefPtr is left as the only owner.
    texture->release();
    ASSERT_TRUE(BKUtils::Util::createImgFromBase64(button, image.get(), texture.get(), png, "banner"));
    EXPECT_EQ(texture->getPixelsWide(), 1);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("banner"), nullptr);
    // The name passed in is both the key in the sprite frame cache and the texture name the button
    // reports.
    EXPECT_EQ(button->getNormalTexture(), "banner");
    EXPECT_EQ(button->getDisabledTexture(), "banner");

    // The same image and texture are handed in again; a failed call returns false and must not
    // register a frame under its name.
    EXPECT_FALSE(BKUtils::Util::createImgFromBase64(button, image.get(), texture.get(), "@@@", "bad"));
    EXPECT_FALSE(BKUtils::Util::createImgFromBase64(button, image.get(), texture.get(), "aGVsbG8=", "text"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("bad"), nullptr);
}

}  // namespace
