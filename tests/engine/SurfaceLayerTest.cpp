/*
 * Checks how the shared surface layer hands touches and typed text to the surfaces stacked on it.
 * Each test adds surfaces that live on its own stack to the one SurfaceLayer instance, feeds the
 * layer input, and then reads what each surface recorded. A surface claims a touch by answering
 * true to its beginning, and the layer's own answer tells whether the touch belongs to a surface
 * or is left to the game. Surfaces still on the layer when a test ends leave it as they go out of
 * scope.
 */
#include <engine/Node.h>
#include <engine/SurfaceLayer.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"

namespace {

using engine::SurfaceLayer;
using engine::TouchPhase;
using engine::Vec2;

// Takes the touches that begin left of its edge, and keeps what it saw.
class EdgeSurface : public SurfaceLayer::Surface {
public:
    explicit EdgeSurface(float edge, SurfaceLayer::Level level = SurfaceLayer::Level::Window)
        : edge(edge), ownLevel(level) {}
    const engine::Node* root() const override { return nullptr; }
    SurfaceLayer::Level level() const override { return ownLevel; }
    bool touch(TouchPhase phase, const Vec2& point) override {
        seen.push_back(phase);
        return point.x < edge;
    }
    float edge;
    SurfaceLayer::Level ownLevel;
    std::vector<TouchPhase> seen;
};

class SurfaceLayerTest : public EngineFixture {};

TEST_F(SurfaceLayerTest, TheTopSurfaceSeesATouchFirstAndTheOneThatTookItsBeginningSeesItsEnd) {
    SurfaceLayer& layer = SurfaceLayer::getInstance();
    // The edges differ so that x = 200 tells the two apart: it is not left of 100, so the upper
    // surface refuses it, but it is left of 300, so the lower one takes it.
    EdgeSurface below(300);
    EdgeSurface above(100);
    layer.add(&below);
    layer.add(&above);

    EXPECT_TRUE(layer.touch(TouchPhase::Began, Vec2(200, 0)));
    // x = 50 is inside both edges, yet only the surface that took the beginning gets the move and
    // the end.
    EXPECT_TRUE(layer.touch(TouchPhase::Moved, Vec2(50, 0)));
    EXPECT_TRUE(layer.touch(TouchPhase::Ended, Vec2(50, 0)));
    EXPECT_EQ(above.seen, std::vector<TouchPhase>{TouchPhase::Began});
    EXPECT_EQ(below.seen, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));

    // A touch the game began stays the game's, even when it ends over a surface.
    EXPECT_FALSE(layer.touch(TouchPhase::Began, Vec2(500, 0)));
    EXPECT_FALSE(layer.touch(TouchPhase::Ended, Vec2(50, 0)));

    // A surface that goes while it holds a touch takes the touch's end with it.
    EXPECT_TRUE(layer.touch(TouchPhase::Began, Vec2(50, 0)));
    // The touch at x = 50 went to the upper surface, so the lower one must see nothing more from
    // here on.
    const size_t seenBelow = below.seen.size();
    layer.remove(&above);
    EXPECT_TRUE(layer.touch(TouchPhase::Ended, Vec2(50, 0)));
    EXPECT_EQ(above.seen.back(), TouchPhase::Began);
    EXPECT_EQ(below.seen.size(), seenBelow) << "nor does the end go to the surface below";
}

TEST_F(SurfaceLayerTest, AViewOfTheAppShownLaterStaysUnderTheWindowsOverIt) {
    SurfaceLayer& layer = SurfaceLayer::getInstance();
    EdgeSurface dialog(640);
    EdgeSurface banner(640, SurfaceLayer::Level::AppView);
    EdgeSurface toast(640);
    layer.add(&dialog);
    layer.add(&banner);
    layer.add(&toast);
    // Adding a surface that is already there must not lift its level: an AppView surface stays
    // below the Window ones.
    layer.add(&banner);  // shown again

    EXPECT_TRUE(layer.touch(TouchPhase::Began, Vec2(10, 0)));
    EXPECT_TRUE(layer.touch(TouchPhase::Ended, Vec2(10, 0)));
    EXPECT_EQ(toast.seen.size(), 2u) << "the last window on top";
    EXPECT_TRUE(dialog.seen.empty());
    EXPECT_TRUE(banner.seen.empty()) << "under both windows";
}

// A text field with a dialog over it, as a share sheet's field under a message box.
TEST_F(SurfaceLayerTest, TheKeyboardTypesIntoNoTextFieldUnderAModalSurface) {
    struct Field : EdgeSurface {
        Field() : EdgeSurface(640, SurfaceLayer::Level::AppView) {}
        bool takesText() const override { return true; }
        void text(const std::string& typed) override { typedText += typed; }
        std::string typedText;
    } field;
    struct Modal : EdgeSurface {
        Modal() : EdgeSurface(640) {}
        bool isModal() const override { return true; }
    } dialog;
    // Lies over the field without being modal, so the "a" still reaches the field.
    EdgeSurface toast(0);
    SurfaceLayer& layer = SurfaceLayer::getInstance();
    layer.add(&field);
    layer.add(&toast);
    layer.text("a");
    layer.add(&dialog);
    EXPECT_FALSE(layer.takesText());
    layer.text("b");
    layer.remove(&dialog);
    layer.text("c");
    EXPECT_EQ(field.typedText, "ac");
}

TEST_F(SurfaceLayerTest, AGoneSurfaceLeavesTheLayer) {
    SurfaceLayer& layer = SurfaceLayer::getInstance();
    {
        EdgeSurface gone(640);
        layer.add(&gone);
        EXPECT_TRUE(layer.contains(&gone));
    }
    // The surface was destroyed without a remove(), so a pointer left behind would be called here.
    EXPECT_FALSE(layer.touch(TouchPhase::Began, Vec2(10, 0)));
    EXPECT_TRUE(layer.roots().empty());
}

}  // namespace
