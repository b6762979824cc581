/*
 * Draws small scenes into an image and compares single pixels with expected colours. The fixture
 * puts a running scene on the stage and keeps one renderer for the whole test; a test adds nodes
 * to the scene, calls draw() and reads the picture with at(), which takes design coordinates. A
 * change to a node shows only in a frame drawn after it, so the tests draw again after changing
 * something. Where no node has drawn, the frame is opaque black.
 */
#include <engine/AutoreleasePool.h>
#include <engine/CSLoader.h>
#include <engine/Image.h>
#include <engine/ListView.h>
#include <engine/Renderer.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Texture2D.h>
#include <engine/Widget.h>

#include <cstdlib>

#include "AssetFixture.h"

namespace {

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2;

// The first four colours have to match what the demo room and its pictures show; changing those
// assets means changing these values too.
constexpr Color4B kRoom{0x8f, 0xc7, 0xa8, 255};
constexpr Color4B kItem{0xe0, 0xa0, 0x40, 255};
constexpr Color4B kButton{0x30, 0x70, 0xc0, 255};
constexpr Color4B kPanel{0xff, 0xf8, 0xe8, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// Picture checks without stored reference pictures: colours at known points of the frame.
class RenderTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
    }
    RefPtr<engine::Image> draw() { return RefPtr<engine::Image>(renderer.renderStage()); }
    // The pixel under a point in design units (the frame is the design size, y up).
    static Color4B at(const engine::Image& image, Vec2 point) {
        // Image rows count from the top and design units from the bottom. In a frame 1133 high, y
        // = 100 is row 1133 - 1 - 100 = 1032, and y = 0 is the last row, 1132.
        return image.getPixel(static_cast<int>(point.x), image.getHeight() - 1 - static_cast<int>(point.y));
    }
    // Compares red, green and blue only; alpha is ignored. The channels are bytes, but their
    // difference is computed as int, so a darker a does not wrap round.
    static bool near(Color4B a, Color4B b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }
    // Left half red, right half blue: shows mirroring.
    engine::Sprite* halves(Vec2 position) {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                // All rows are alike, so a picture turned upside down would look the same; only
                // left and right can be told apart.
                const Color4B c = x < 20 ? kRed : kBlue;
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        }
        RefPtr<engine::Image> image(engine::Image::create());
        image->initWithRawData(std::move(pixels), 40, 20);
        engine::Sprite* sprite =
            engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(image.get()));
        // The position is the sprite's centre: at (100, 100) it covers x 80 to 120 and y 90 to
        // 110, red up to x = 100 and blue beyond.
        sprite->setPosition(position);
        scene->addChild(sprite);
        return sprite;
    }

    engine::Scene* scene = nullptr;
    engine::Renderer renderer;
};

TEST_F(RenderTest, AuthoredRoomDrawsItsPicturesOpacityAndVisibility) {
    engine::Node* room = engine::CSLoader::createNode("demo/demo_room.csb");
    scene->addChild(room);
    auto frame = draw();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getWidth(), 640);
    EXPECT_EQ(frame->getHeight(), 1133);
    EXPECT_TRUE(near(at(*frame, {100, 950}), kRoom));
    EXPECT_TRUE(near(at(*frame, {130, 330}), kItem));   // item_left
    EXPECT_TRUE(near(at(*frame, {75, 130}), kButton));  // btn_album
    EXPECT_TRUE(near(at(*frame, {400, 130}), kRoom));   // btn_camera is hidden
    // The expected colour is the mean of the two, for red (224 + 143) / 2 = 183. An opacity of 128
    // out of 255 is slightly more than half, hence the wider tolerance.
    const Color4B half = at(*frame, {450, 330});        // item_right at half opacity over the room
    EXPECT_TRUE(near(
        half, Color4B{(kItem.r + kRoom.r) / 2, (kItem.g + kRoom.g) / 2, (kItem.b + kRoom.b) / 2, 255}, 4));

    // The popup is hidden in its file. Once shown, its half-transparent black layer halves the
    // room's colour: red 143 becomes about 71 at the point that was plain kRoom before.
    room->getChildByName("csb_popup")->setVisible(true);
    frame = draw();
    EXPECT_TRUE(near(at(*frame, {100, 400}), kPanel));  // the panel above its dimming layer
    EXPECT_TRUE(near(at(*frame, {100, 950}), Color4B{kRoom.r / 2, kRoom.g / 2, kRoom.b / 2, 255}, 4));
}

// A frame still held keeps its pixels while later frames are drawn; once it is let go (and the
// tick's pool drained), the next frame refills it instead of taking a new picture.
TEST_F(RenderTest, AFrameKeepsItsPixelsWhileItIsHeld) {
    engine::Sprite* sprite = halves({100, 100});
    const RefPtr<engine::Image> first = draw();
    // Hiding the sprite makes the second frame differ from the first, so a shared pixel buffer
    // would show up in the checks below.
    sprite->setVisible(false);
    RefPtr<engine::Image> second = draw();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(near(at(*first, {90, 100}), kRed));
    EXPECT_FALSE(near(at(*second, {90, 100}), kRed));

    // A plain pointer, so that it does not hold the frame. It serves only to compare addresses and
    // is not dereferenced.
    engine::Image* kept = second.get();
    second = RefPtr<engine::Image>();
    // The pool still has its own reference after second is cleared; without draining it the frame
    // would count as held and third would be another image.
    engine::AutoreleasePool::getInstance().drain();
    sprite->setVisible(true);
    const RefPtr<engine::Image> third = draw();
    EXPECT_EQ(third.get(), kept);
    EXPECT_TRUE(near(at(*third, {90, 100}), kRed));
    EXPECT_TRUE(near(at(*first, {90, 100}), kRed));
}

TEST_F(RenderTest, TextsAreDrawnInTheirColour) {
    engine::Text* text = engine::Text::create("ルーム\nふたつめ", 40);
    text->setContentSize(engine::Size(300, 120));
    text->setTextColor({255, 255, 0, 255});
    text->setPosition(320, 566);
    scene->addChild(text);
    auto frame = draw();
    // The loops cover just the text's box: 300 by 120 around (320, 566) is x 170 to 470 and y 506
    // to 626. Counting pixels near the text colour avoids depending on the shapes of the glyphs,
    // and the tolerance of 40 admits slightly blended edges.
    int inked = 0;
    for (int y = 506; y < 626; ++y) {
        for (int x = 170; x < 470; ++x)
            inked += near(at(*frame, Vec2(x, y)), {255, 255, 0, 255}, 40);
    }
    EXPECT_GT(inked, 300);
    text->setVisible(false);
    frame = draw();
    EXPECT_TRUE(near(at(*frame, {320, 566}), {0, 0, 0, 255}));
}

TEST_F(RenderTest, FlipsMirrorAndAnchorsAndScalePlaceTheBox) {
    engine::Sprite* plain = halves({100, 100});
    engine::Sprite* flipped = halves({100, 200});
    flipped->setFlippedX(true);
    engine::Sprite* turned = halves({100, 300});
    // Half a turn about the vertical axis has to look the same as a horizontal flip.
    turned->setRotationSkewY(180);
    engine::Sprite* scaled = halves({0, 400});
    // With the anchor at the lower left corner the box grows right and up from (0, 400): 40 by 20
    // doubled covers x 0 to 80 and y 400 to 440, with blue from x = 40.
    scaled->setAnchorPoint(Vec2(0, 0));
    scaled->setScale(2);
    (void)plain;
    auto frame = draw();
    EXPECT_EQ(at(*frame, {85, 100}), kRed);
    EXPECT_EQ(at(*frame, {115, 100}), kBlue);
    EXPECT_EQ(at(*frame, {85, 200}), kBlue);
    EXPECT_EQ(at(*frame, {85, 300}), kBlue);
    EXPECT_EQ(at(*frame, {75, 435}), kBlue);  // 80 wide, 40 high from the origin
    EXPECT_EQ(at(*frame, {5, 405}), kRed);
    EXPECT_EQ(at(*frame, {85, 445}), Color4B({0, 0, 0, 255}));
}

TEST_F(RenderTest, LaterAndHigherDrawOnTopAndGlobalZComesFirst) {
    engine::Sprite* bottom = halves({100, 100});
    engine::Sprite* top = halves({100, 100});
    // Both sprites cover the same area, so the mirrored one in front gives blue at x = 85 and the
    // other one gives red.
    top->setFlippedX(true);
    auto frame = draw();
    EXPECT_EQ(at(*frame, {85, 100}), kBlue);  // the later sibling wins

    bottom->setLocalZOrder(5);
    frame = draw();
    EXPECT_EQ(at(*frame, {85, 100}), kRed);

    top->setGlobalZOrder(1);  // above every node of global z 0, whatever the local order
    frame = draw();
    EXPECT_EQ(at(*frame, {85, 100}), kBlue);
}

TEST_F(RenderTest, MissingPictureDrawsAsABoxAndHiddenParentsHideChildren) {
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    engine::ImageView* lost = engine::ImageView::create("demo/not_there.png");
    // Keeps the size set next instead of taking it from the picture, which does not exist. The box
    // then covers x 220 to 420 and y 516 to 616, and (240, 600) lies near its upper left corner.
    lost->ignoreContentAdaptWithSize(false);
    lost->setContentSize(engine::Size(200, 100));
    lost->setPosition(320, 566);
    lost->setColor({0, 200, 0, 255});
    holder->addChild(lost);
    auto frame = draw();
    EXPECT_TRUE(near(at(*frame, {240, 600}), {0, 200, 0, 255}));
    // Only the parent is hidden; the image view's own flag stays as it was.
    holder->setVisible(false);
    frame = draw();
    EXPECT_TRUE(near(at(*frame, {240, 600}), {0, 0, 0, 255}));
}

TEST_F(RenderTest, ListRowsOutsideTheViewAreClipped) {
    auto* list = engine::ListView::create();
    list->setContentSize(engine::Size(200, 100));
    list->setPosition(100, 100);
    scene->addChild(list);
    // Three rows of 80 need 240 units in a view of 100, so row 1, from 40 to 120, shows only its
    // top 20 units.
    for (int i = 0; i < 3; ++i) {
        engine::Layout* row = engine::Layout::create();
        row->setContentSize(engine::Size(200, 80));
        row->setBackGroundColor(i == 0 ? kRed : kBlue);
        list->pushBackCustomItem(row);
    }
    auto frame = draw();
    EXPECT_EQ(at(*frame, {150, 190}), kRed);  // row 0 at the top, 120–200
    EXPECT_EQ(at(*frame, {150, 105}), kBlue);
    EXPECT_EQ(at(*frame, {150, 95}), Color4B({0, 0, 0, 255}));  // row 1 goes on below the view
}

}  // namespace
