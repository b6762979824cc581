/*
 * Feeds ticks to the director by hand and checks when a node's timers fire, with what elapsed
 * time, and how keys, removal and re-arming change that. The callbacks count in locals captured by
 * reference, so those locals have to outlive the ticks. The last test covers the main-thread
 * queue, which shares the tick with the timers.
 */
#include <engine/Node.h>

#include "OneNodeStage.h"

namespace {

class SchedulerTest : public OneNodeStage {};

TEST_F(SchedulerTest, RepeatCountMeansOneMoreRunAndIntervalZeroFiresEveryTick) {
    int runs = 0;
    // The arguments are interval 0, repeat 15 and delay 0. The repeats come on top of the first
    // run, so 16 of the 30 ticks fire and the timer is gone for the other 14.
    node->schedule([&](float) { ++runs; }, 0, 15, 0, "particles");
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ(runs, 16);
    EXPECT_FALSE(node->isScheduled("particles"));
}

TEST_F(SchedulerTest, TimerArmedDuringATickFirstFiresOnTheNextTick) {
    int inner = 0;
    // If a timer could fire in the tick that arms it, one that re-arms itself with no delay would
    // never let the tick end.
    node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++inner; }, 0, "inner"); }, 0, "outer");
    tick();  // outer runs and arms inner
    EXPECT_EQ(inner, 0);
    tick();
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, FiresAtMostOncePerTickWithTheElapsedTimeAndNoCatchUp) {
    std::vector<float> deltas;
    node->schedule([&](float dt) { deltas.push_back(dt); }, 1.0f, "second");
    director()->tick(3.5f);  // one long frame: one firing, not three
    // The 2.5 s beyond the interval were dropped and the count began again at zero, so it takes
    // both halves to reach 1.0.
    director()->tick(0.5f);
    director()->tick(0.5f);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_FLOAT_EQ(deltas[0], 3.5f);
    EXPECT_FLOAT_EQ(deltas[1], 1.0f);
}

TEST_F(SchedulerTest, SchedulingAKeyAgainReArmsItInsteadOfAddingASecondTimer) {
    int first = 0, second = 0;
    node->scheduleOnce([&](float) { ++first; }, 1.0f, "test");
    advance(0.5);
    // Re-arming replaces the callback and restarts the wait: armed at 0.5, it is due at 1.5, so
    // nothing has fired at 1.25 and only the second has at 1.75.
    node->scheduleOnce([&](float) { ++second; }, 1.0f, "test");
    advance(0.75);
    EXPECT_EQ(first + second, 0);
    advance(0.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, OnceTimerCountsAsFinishedBeforeItsCallbackSoItCanReArmItself) {
    int runs = 0;
    // A lambda cannot name itself, hence the std::function captured by reference; it has to live
    // until the last run.
    std::function<void(float)> again = [&](float) {
        if (++runs < 3)
            node->scheduleOnce(again, 0.1f, "again");
    };
    node->scheduleOnce(again, 0.1f, "again");
    advance(1.0);
    EXPECT_EQ(runs, 3);
}

TEST_F(SchedulerTest, TimersOfANodeOffStageWaitUntilItEnters) {
    int runs = 0;
    engine::Node* detached = engine::Node::create();
    // No parent holds the node during the coming ticks, so the test keeps it alive itself and lets
    // go once the scene has it.
    detached->retain();
    detached->schedule([&](float) { ++runs; }, 0, "tick");
    advance(0.5);
    EXPECT_EQ(runs, 0);
    scene->addChild(detached);
    detached->release();
    tick();
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, RemovalWithCleanupDropsTimersAndATimerMayUnscheduleItself) {
    int selfStopping = 0, doomed = 0;
    node->schedule(
        [&](float) {
            ++selfStopping;
            node->unschedule("self");
        },
        0, "self");
    engine::Node* other = engine::Node::create();
    scene->addChild(other);
    other->schedule([&](float) { ++doomed; }, 0, "doomed");
    tick();
    other->removeFromParent();
    advance(0.5);
    EXPECT_EQ(selfStopping, 1);
    EXPECT_EQ(doomed, 1);
}

// Two member functions with the same signature, so the scheduler can only tell the timers apart by
// which function is given.
struct Probe : engine::Node {
    int base = 0, own = 0;
    void baseTimer(float) { ++base; }
    void ownTimer(float) { ++own; }
};

TEST_F(SchedulerTest, DistinctMemberFunctionsAreDistinctTimers) {
    auto* probe = engine::createAutoreleased<Probe>();
    scene->addChild(probe);
    probe->schedule(&Probe::baseTimer, 1.0f);
    probe->schedule(&Probe::ownTimer, 1.0f);
    probe->schedule(&Probe::baseTimer, 1.0f);  // re-arming, not a second timer
    // Three seconds at an interval of 1 give three runs each; a second baseTimer would bring base
    // to 6.
    advance(3.0);
    EXPECT_EQ(probe->base, 3);
    EXPECT_EQ(probe->own, 3);
    probe->unschedule(&Probe::ownTimer);
    EXPECT_TRUE(probe->isScheduled(&Probe::baseTimer));
    EXPECT_FALSE(probe->isScheduled(&Probe::ownTimer));
}

TEST_F(SchedulerTest, MainThreadQueueRunsAfterTimersAndFromASnapshot) {
    std::vector<std::string> order;
    auto* scheduler = director()->getScheduler();
    node->schedule([&](float) { order.push_back("timer"); }, 0, "t");
    scheduler->performFunctionInMainThread([&] {
        order.push_back("queued");
        scheduler->performFunctionInMainThread([&] { order.push_back("next tick"); });
    });
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "queued"}));
    tick();
    // The second tick runs the timer first and then the function queued from inside the queue, so
    // that one is last.
    EXPECT_EQ(order.back(), "next tick");
}

}  // namespace
