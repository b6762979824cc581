/*
 * Checks the playback of timelines loaded from animation files: which frames run, what values the
 * animated nodes hold, and when the last-frame callback fires. A timeline is created apart from
 * its node, put on it with runAction() and started with play() or gotoFrameAndPlay(), and the two
 * steps may come in either order. The tests step time with advance() or tick() and then read the
 * nodes, the timeline's frame range and the number of running actions. The fixture's timeline
 * counts its ends in lastFrames, unless a test gives it another callback.
 */
#include <engine/ActionTimeline.h>
#include <engine/CSLoader.h>
#include <engine/Scene.h>

#include <cfloat>
#include <cmath>

#include "AssetFixture.h"

namespace {

// demo_timeline.csb runs at 30 frames a second: "in" 0–15 (0.5 s), "wait" 16–45 (1 s),
// "out" 46–60; the root fades in over "in" and "mover" walks to (150, 30) and back.
class TimelineTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
        root = engine::CSLoader::createNode("demo/demo_timeline.csb");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests use root
        // and timeline without checking them.
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        timeline = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
        ASSERT_NE(timeline, nullptr);
        timeline->setLastFrameCallFunc([this] { ++lastFrames; });
    }
    engine::Node* mover() const { return root->getChildByName("mover"); }

    engine::Scene* scene = nullptr;
    engine::Node* root = nullptr;
    engine::ActionTimeline* timeline = nullptr;
    int lastFrames = 0;
};

TEST_F(TimelineTest, OncePlaybackCallsBackAtItsEndFrameAndLeavesTheNode) {
    root->runAction(timeline);
    timeline->play("in", false);
    // At 30 frames a second this is frame 13.5 of 15, just short of the end; the next 0.1 s passes
    // it at 0.5 s.
    advance(0.45);
    EXPECT_EQ(lastFrames, 0);
    EXPECT_LT(root->getOpacity(), 255);
    advance(0.1);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_EQ(mover()->getPosition(), engine::Vec2(150, 30));
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    // The finished timeline has left the node, so more time must not bring a second callback.
    advance(1);
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, LoopingPlaybackCallsBackAtEveryLoop) {
    timeline->play("wait", true);  // played before it runs: it waits for the node
    root->runAction(timeline);
    // "wait" is 30 frames, or 1 s a loop, so 3.1 s passes three ends and stands a little way into
    // the fourth loop.
    advance(3.1);
    EXPECT_EQ(lastFrames, 3);
    EXPECT_GE(timeline->getCurrentFrame(), 16);
    EXPECT_LE(timeline->getCurrentFrame(), 45);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, LoopLeavesAloneWhatItHoldsStill) {
    root->runAction(timeline);
    timeline->play("wait", true);
    // Runs beside the looping timeline on the same node. It has no callback, so lastFrames counts
    // the loops of "wait" alone.
    engine::ActionTimeline* out = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
    root->runAction(out);
    out->play("out", false);
    EXPECT_EQ(root->getOpacity(), 255);
    // Set by hand while "wait" loops. That range holds the opacity at one value, so the loop must
    // not write it again, nor undo where "out" left the mover.
    root->setOpacity(80);
    advance(2.5);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_EQ(root->getOpacity(), 80);
    EXPECT_EQ(mover()->getPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(mover()->isVisible());
    // The values are read with no time step in between: play() itself writes the first frame to
    // the nodes.
    timeline->play("wait", true);  // a new start sets every track again
    EXPECT_EQ(root->getOpacity(), 255);
    EXPECT_TRUE(mover()->isVisible());
}

// An overlay sets only what it keys in its own frames, from its start on.
TEST_F(TimelineTest, AnOverlayStartsOverWhatOthersHaveSet) {
    // The box has keys at frames 0 and 10 only, both outside "idle" (11 to 20), while the arrow is
    // keyed inside it. So the overlay may move the arrow but has to leave the box alone.
    const std::string file = writeAsset("overlay.csb", R"({
        "animations": {"in": [0, 10], "idle": [11, 20, "overlay"]},
        "nodes": [{"name": "box", "keyframes": {"opacity": [[0, 0], [10, 255]]}},
                  {"name": "arrow", "keyframes": {"position": [[11, 0, 0], [15, 0, 10], [20, 0, 0]]}}]})");
    engine::Node* overlayRoot = engine::CSLoader::createNode(file);
    ASSERT_NE(overlayRoot, nullptr);
    scene->addChild(overlayRoot);
    engine::Node* box = overlayRoot->getChildByName("box");
    engine::ActionTimeline* idle = engine::CSLoader::createTimeline(file);
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(idle->getAnimationInfo("idle").overlay);
    box->setOpacity(40);
    idle->play("idle", true);
    overlayRoot->runAction(idle);
    advance(0.2);
    EXPECT_EQ(box->getOpacity(), 40);
    EXPECT_NE(overlayRoot->getChildByName("arrow")->getPosition(), engine::Vec2(0, 0));
    idle->gotoFrameAndPlay(11, 20, true);  // the same frames, not as the overlay: every track
    // A full start takes the box's value from its last key before frame 11, which is 255 at frame
    // 10.
    EXPECT_EQ(box->getOpacity(), 255);
}

TEST_F(TimelineTest, CallbackMayPlayTheSameTimelineAgain) {
    std::vector<std::string> ends;
    timeline->setLastFrameCallFunc([&] {
        // Tells the ranges apart by their first frame, 0 for "in" and 16 for "wait". It must be
        // read before play() below changes the range.
        ends.push_back(timeline->getStartFrame() == 0 ? "in" : "wait");
        if (ends.size() == 1)
            timeline->play("wait", true);
    });
    root->runAction(timeline);
    timeline->play("in", false);
    // "in" ends at 0.5 s, which leaves 2.05 s for "wait" and so two more ends at 1 s a loop.
    advance(0.55 + 2.0);
    EXPECT_EQ(ends, (std::vector<std::string>{"in", "wait", "wait"}));
    // A timeline started again from its own callback must not be taken off the node as finished.
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelineTest, StoppedTimelineNeverCallsBack) {
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> stop;
    };
    const Case cases[] = {
        {"stop all actions", [](engine::Node* n) { n->stopAllActions(); }},
        {"stop by tag", [](engine::Node* n) { n->stopActionByTag(0); }},
        {"remove the node", [](engine::Node* n) { n->removeFromParent(); }},
    };
    // Removing the node drops the scene's hold on it; this reference keeps it alive for the steps
    // after that.
    engine::RefPtr<engine::Node> keepRoot(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ActionTimeline* fresh = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
        fresh->setLastFrameCallFunc([this] { ++lastFrames; });
        // Lets stopActionByTag(0) find it, since the default tag is not 0.
        fresh->setTag(0);
        // Puts the node back after a case that removed it, so the cases may come in any order.
        if (!root->getParent())
            scene->addChild(root);
        root->runAction(fresh);
        fresh->play("in", false);
        // Stops come at 0.2 s, before "in" ends at 0.5 s; the following second would pass that end
        // if the timeline still ran.
        advance(0.2);
        c.stop(root);
        advance(1);
        EXPECT_EQ(lastFrames, 0);
    }
}

// Inside its own last-frame callback a node may go, or stop its actions and start others.
TEST_F(TimelineTest, CallbackMayRemoveItsNodeOrReplaceItsActions) {
    timeline->setLastFrameCallFunc([this] {
        // This also stops the timeline whose callback is running, so playback has to cope with
        // losing its node in the middle of the call.
        root->stopAllActions();
        engine::ActionTimeline* next = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
        next->setLastFrameCallFunc([this] { root->removeFromParent(); });
        root->runAction(next);
        next->play("out", false);
    });
    root->runAction(timeline);
    timeline->play("in", false);
    // "in" ends at 0.5 s and "out" starts in its callback, so about 0.1 s of the half-second "out"
    // has run and its timeline is the one action left.
    advance(0.6);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    advance(0.6);  // the second timeline ends and its node, held by nothing else, goes
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, TagZeroIsOnlyTheTimelinesTaggedZero) {
    root->runAction(timeline);
    timeline->play("wait", true);
    root->stopActionByTag(0);  // the timeline keeps its default tag, which is not 0
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    timeline->setTag(124);
    EXPECT_EQ(root->getActionByTag(124), timeline);
}

TEST_F(TimelineTest, FrameRangesAreClampedIntoTheTimeline) {
    root->runAction(timeline);
    // The start is raised from -1 to 0, which leaves a range of the single frame 0. Such a range
    // ends within the first step and still calls back once.
    timeline->gotoFrameAndPlay(-1, 0, false);
    EXPECT_EQ(timeline->getStartFrame(), 0);
    EXPECT_EQ(timeline->getEndFrame(), 0);
    advance(1.0 / 60);
    EXPECT_EQ(lastFrames, 1);

    engine::ActionTimeline* wide = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
    root->runAction(wide);
    wide->gotoFrameAndPlay(50, 1000, true);
    EXPECT_EQ(wide->getStartFrame(), 50);
    // The duration counts frames 0 to 60, hence 61, and an end of 1000 is cut to that number.
    EXPECT_EQ(wide->getEndFrame(), wide->getDuration());
    EXPECT_EQ(wide->getDuration(), 61);
}

TEST_F(TimelineTest, PlayFromAFrameLoopsToTheEndAndPauseHoldsAFrame) {
    root->runAction(timeline);
    // With only a start frame, playback runs to the end of the timeline and loops: after 0.55 s it
    // has called back once and is still playing.
    timeline->gotoFrameAndPlay(46);
    advance(0.55);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_TRUE(timeline->isPlaying());

    // The values of frame 60 are on the nodes at once, with no time step needed.
    timeline->gotoFrameAndPause(60);
    EXPECT_FALSE(mover()->isVisible());
    EXPECT_EQ(mover()->getPosition(), engine::Vec2(0, 0));
    advance(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);  // paused, not finished
}

TEST_F(TimelineTest, TimeSpeedScalesPlaybackAndTheLargestFloatJumpsToTheEnd) {
    root->runAction(timeline);
    timeline->setTimeSpeed(2);
    timeline->play("in", false);
    // At double speed 0.3 s counts as 0.6 s, past the 0.5 s of "in".
    advance(0.3);
    EXPECT_EQ(lastFrames, 1);

    // Held: a finished timeline leaves its node, which held it.
    engine::RefPtr<engine::ActionTimeline> jump(engine::CSLoader::createTimeline("demo/demo_timeline.csb"));
    root->runAction(jump.get());
    // One tick at this speed overshoots the range by far. Playback must stop on frame 60 with a
    // single callback, and the interpolated positions must stay finite.
    jump->setTimeSpeed(FLT_MAX);
    jump->play("out", false);
    int jumped = 0;
    jump->setLastFrameCallFunc([&] { ++jumped; });
    tick();
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(jump->getCurrentFrame(), 60);
    EXPECT_FALSE(mover()->isVisible());
    EXPECT_TRUE(std::isfinite(mover()->getPositionX()));

    engine::ActionTimeline* looping = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
    root->runAction(looping);
    looping->setTimeSpeed(FLT_MAX);
    looping->play("wait", true);
    // However many loops the tick spans, the frame has to land back inside 16 to 45.
    tick();
    EXPECT_GE(looping->getCurrentFrame(), 16);
    EXPECT_LE(looping->getCurrentFrame(), 45);
}

TEST_F(TimelineTest, AnimationInfoByName) {
    EXPECT_TRUE(timeline->IsAnimationInfoExists("wait"));
    auto info = timeline->getAnimationInfo("wait");
    EXPECT_EQ(info.startIndex, 16);
    EXPECT_EQ(info.endIndex, 45);
    EXPECT_FALSE(timeline->IsAnimationInfoExists("motion"));
    // An unknown name is logged and starts nothing.
    timeline->play("motion", false);
    EXPECT_TRUE(logged("no animation named \"motion\""));
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, EachCallGivesAFreshTimeline) {
    engine::ActionTimeline* other = engine::CSLoader::createTimeline("demo/demo_timeline.csb");
    EXPECT_NE(other, timeline);
    timeline->play("wait", true);
    EXPECT_FALSE(other->isPlaying());
}

TEST_F(TimelineTest, NestedFileRunsItsOwnTimelineOnTheNestedNode) {
    engine::Node* room = engine::CSLoader::createNode("demo/demo_room.csb");
    scene->addChild(room);
    engine::Node* popup = room->getChildByName("csb_popup");
    ASSERT_NE(popup, nullptr);
    engine::ActionTimeline* in = engine::CSLoader::createTimeline("demo/demo_popup.csb");
    popup->runAction(in);
    in->play("in_01", false);
    // play() has already written the first frame, 0.5, before any time passes.
    EXPECT_FLOAT_EQ(popup->getChildByName("comment")->getScale(), 0.5f);
    advance(0.3);
    EXPECT_FLOAT_EQ(popup->getChildByName("comment")->getScale(), 1.0f);
}

}  // namespace
