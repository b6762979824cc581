#include <gtest/gtest.h>

#include "WindowFit.h"

namespace {

// The engine's frame and design area: 640 × 1136 pixels showing 640 × 1133 units whole.
constexpr engine::Size kFrame(640, 1136);
constexpr engine::Size kDesign(640, 1133);

TEST(WindowFitTest, ThePictureFillsTheWindowOneWayWithBarsTheOther) {
    struct Case {
        engine::Size window;
        engine::Rect picture;
    };
    const Case cases[] = {
        {{640, 1136}, {0, 0, 640, 1136}},    // its own size
        {{320, 568}, {0, 0, 320, 568}},      // half, no bars
        {{900, 568}, {290, 0, 320, 568}},    // wide: bars left and right
        {{320, 1000}, {0, 216, 320, 568}},   // tall: bars above and below
        {{1280, 2272}, {0, 0, 1280, 2272}},  // larger than the frame
    };
    for (const auto& [window, picture] : cases) {
        const WindowFit fit{window, kFrame, kDesign};
        EXPECT_EQ(fit.picture(), picture) << window.width << "x" << window.height;
    }
}

TEST(WindowFitTest, AWindowPointMapsToDesignUnitsFromTheBottomLeft) {
    // Half size with bars left and right: 2 window pixels a design unit, the picture from x 290.
    const WindowFit fit{{900, 568}, kFrame, kDesign};
    struct Case {
        engine::Vec2 window;
        engine::Vec2 design;
    };
    const Case cases[] = {
        {{450, 284}, {320, 566.5f}},                              // the centre
        {{290, 0.75f}, {0, 1133}},                                // the top-left corner of the design area
        {{610, 567.25f}, {640, 0}},                               // its bottom-right corner
        {{340, 467.25f}, {100, 200}}, {{100, 284}, {0, 566.5f}},  // on the left bar: held to the edge
        {{450, -40}, {320, 1133}},                                // above the window: held to the top
    };
    for (const auto& [window, design] : cases) {
        const engine::Vec2 mapped = fit.toDesign(window);
        EXPECT_NEAR(mapped.x, design.x, 1e-3) << window.x << "," << window.y;
        EXPECT_NEAR(mapped.y, design.y, 1e-3) << window.x << "," << window.y;
    }
    EXPECT_TRUE(fit.covers({450, 284}));
    EXPECT_TRUE(fit.covers({290, 1}));
    EXPECT_FALSE(fit.covers({289, 284})) << "the left bar";
    EXPECT_FALSE(fit.covers({611, 284})) << "the right bar";
    EXPECT_FALSE(fit.covers({450, 0.5f})) << "the frame's own sliver above the design area";
}

TEST(WindowFitTest, TheFirstWindowFitsTheDisplayAndIsNeverLargerThanTheFrame) {
    EXPECT_EQ(WindowFit::windowFor(kFrame, {1248, 656}), engine::Size(370, 656));    // a 1280 × 720 display
    EXPECT_EQ(WindowFit::windowFor(kFrame, {1888, 1016}), engine::Size(572, 1016));  // 1920 × 1080
    EXPECT_EQ(WindowFit::windowFor(kFrame, {2528, 1376}), kFrame);                   // 2560 × 1440
    EXPECT_EQ(WindowFit::windowFor(kFrame, {300, 2000}), engine::Size(300, 533));
    EXPECT_EQ(WindowFit::windowFor(kFrame, {0, 0}), kFrame) << "no display size known";
}

}  // namespace
