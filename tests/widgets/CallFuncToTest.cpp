/*
 * Checks that a timed action feeds its progress to a function, also when wrapped in an easing, and
 * leaves its node when done.
 */
#include <engine/Node.h>

#include "Element/CallFuncTo.h"
#include "EngineFixture.h"

namespace {

class CallFuncToTest : public EngineFixture {};

TEST_F(CallFuncToTest, HandsRisingProgressToItsFunctionAndEndsAtOne) {
    engine::Scene* scene = runEmptyScene();
    director()->setTickStep(0.1f);
    std::vector<float> seen;
    auto* eased =
        engine::EaseSineInOut::create(CallFuncTo::create(0.5f, [&](float t) { seen.push_back(t); }));
    eased->setTag(123);
    scene->runAction(eased);
    advance(1.0);
    // Half a second in steps of 0.1 makes five calls; the other half second advanced adds none.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(scene->getActionByTag(123), nullptr);

    auto* plain = CallFuncTo::create(1, [](float) {});
    EXPECT_EQ(plain->reverse(), nullptr);
    EXPECT_FLOAT_EQ(plain->clone()->getDuration(), 1.0f);
}

}  // namespace
