/*
 * Runs actions on nodes of a live stage and checks in which tick they step, where they end and
 * when they stop. The fixture supplies the scene and a node; each test starts actions, then moves
 * time with tick() for one step or advance() for a span of seconds, and reads positions or what
 * the callbacks recorded. Where the exact tick matters, the step length is set first.
 */
#include <engine/Action.h>
#include <engine/Node.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "OneNodeStage.h"

namespace {

class ActionTest : public OneNodeStage {};

TEST_F(ActionTest, TrailingCallRunsInTheTickItsDelayEnds) {
    director()->setTickStep(0.1f);
    // Stays at -1 until the callback copies the current tick number. The loop gives up after ten
    // ticks, so a callback that never runs fails the check instead of hanging the test.
    int calledAtTick = -1;
    int ticks = 0;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                             engine::CallFunc::create([&] { calledAtTick = ticks; })));
    for (ticks = 1; ticks <= 10 && calledAtTick < 0; ++ticks)
        tick();
    // The first step comes on the first tick and already counts its delta: 0.5 s in five ticks.
    EXPECT_EQ(calledAtTick, 5);
}

TEST_F(ActionTest, MoveToInterpolatesAndEasesReachTheEnd) {
    director()->setTickStep(0.25f);
    node->setPosition(0, 0);
    node->runAction(engine::MoveTo::create(1.0f, engine::Vec2(100, 40)));
    // The first step already counts its 0.25 s, a quarter of the way: x is 25 of 100.
    tick();
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    // Runs past the end of the move, which must stop on the target without overshooting.
    advance(1.0);
    EXPECT_EQ(node->getPosition(), engine::Vec2(100, 40));

    engine::Node* eased = engine::Node::create();
    scene->addChild(eased);
    // Two moves run on the same node at once. They share a target, so x is 10 whichever writes
    // last, and both must have left the node's list of actions when finished.
    eased->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(0.75f, engine::Vec2(10, 0))));
    eased->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(0.5f, engine::Vec2(10, 0))));
    advance(1.0);
    EXPECT_FLOAT_EQ(eased->getPositionX(), 10);
    EXPECT_EQ(eased->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, AnEasedMoveEndsOnItsTargetAtSixtyFramesASecond) {
    node->setPosition(0, -1133);
    // The plain curve 1 - 2^(-10t) reaches only about 0.999 at t = 1, which over this distance
    // would leave y near -1.1. The comparison is exact, so the last step has to land on the target
    // itself.
    node->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(0.75f, engine::Vec2(0, 0))));
    advance(1.0);
    EXPECT_EQ(node->getPosition(), engine::Vec2(0, 0));
}

TEST_F(ActionTest, DefaultTagIsNotZeroAndStopByTagStopsTheFirstMatchOnly) {
    int untagged = 0;
    auto* plain = node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                           engine::CallFunc::create([&] { ++untagged; })));
    EXPECT_NE(plain->getTag(), 0);
    auto* tagged = node->runAction(engine::DelayTime::create(5));
    // Set after the action was started: the tag is looked up when the stop is asked for, not when
    // the action begins.
    tagged->setTag(0);
    auto* second = node->runAction(engine::DelayTime::create(5));
    second->setTag(0);
    node->stopActionByTag(0);
    // The untagged action and the second one with tag 0 remain.
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(0), second);
    advance(0.5);
    EXPECT_EQ(untagged, 1);
}

TEST_F(ActionTest, ActionsOnANodeRemovedByItsOwnCallbackStopForGood) {
    int after = 0;
    // The callback takes the node off the stage while the node's own sequence is being stepped, so
    // the stepping must survive losing the node.
    node->runAction(engine::Sequence::create(engine::CallFunc::create([&] { node->removeFromParent(); }),
                                             engine::DelayTime::create(0.1f),
                                             engine::CallFunc::create([&] { ++after; })));
    advance(1.0);
    EXPECT_EQ(after, 0);
    // Asks the scene and not the node, which may no longer exist once its parent has let go.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionTest, ActionStartedOffStageBeginsWhenTheNodeEnters) {
    engine::Node* detached = engine::Node::create();
    // Keeps the parentless node alive while ticks pass; released once the scene holds it.
    detached->retain();
    bool called = false;
    detached->runAction(engine::CallFunc::create([&] { called = true; }));
    advance(0.2);
    EXPECT_FALSE(called);
    scene->addChild(detached);
    detached->release();
    tick();
    EXPECT_TRUE(called);
}

TEST_F(ActionTest, ActionRunFromACallbackTakesItsFirstStepOnTheNextTick) {
    director()->setTickStep(0.1f);
    engine::Node* mover = engine::Node::create();
    scene->addChild(mover);
    node->runAction(engine::CallFunc::create([&] { mover->runAction(engine::MoveTo::create(1, {10, 0})); }));
    tick();
    // The new action was added during this tick and must wait. The next tick counts 0.1 s of 1 s,
    // which moves x to 1 of 10.
    EXPECT_FLOAT_EQ(mover->getPositionX(), 0);
    tick();
    EXPECT_FLOAT_EQ(mover->getPositionX(), 1);
}

TEST_F(ActionTest, NodesAreSteppedInTheOrderTheyGotTheirFirstActionWhateverTheirAddresses) {
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 16; ++i) {
        nodes.push_back(engine::Node::create());
        scene->addChild(nodes.back());
    }
    // Highest address first, so that an order by address would step them backwards.
    std::ranges::sort(nodes, std::greater<>());
    std::vector<engine::Node*> stepped;
    for (engine::Node* each : nodes)
        each->runAction(engine::CallFunc::create([&stepped, each] { stepped.push_back(each); }));
    tick();
    EXPECT_EQ(stepped, nodes);
}

}  // namespace
