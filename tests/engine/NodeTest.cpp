/*
 * Builds small node trees under an empty running scene and checks searching, ordering, lifecycle,
 * coordinates and lifetime. Nodes are created autoreleased and kept by their parent, so a test
 * retains a node when it must survive being detached. Timers and deletions show only as time
 * passes, so those tests tick or advance between steps.
 */
#include <engine/Node.h>

#include "EngineFixture.h"

namespace {

class NodeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    static engine::Node* named(const std::string& name, engine::Node* parent, int z = 0) {
        engine::Node* node = engine::Node::create();
        node->setName(name);
        parent->addChild(node, z);
        return node;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(NodeTest, SubtreeSearchChecksDirectChildrenBeforeDescending) {
    engine::Node* a = named("a", scene);
    engine::Node* deep = named("target", a);
    engine::Node* shallow = named("target", scene);
    // "deep" was added first, so a plain depth-first walk would find it before "shallow"; the
    // search has to finish the direct children first.
    EXPECT_EQ(scene->findChild("//target"), shallow);
    EXPECT_EQ(scene->getChildByName("target"), shallow);
    EXPECT_EQ(a->findChild("target"), deep);
    EXPECT_EQ(scene->findChild("//missing"), nullptr);

    std::vector<engine::Node*> all;
    scene->enumerateChildren("//target", [&](engine::Node* n) {
        all.push_back(n);
        // Returning false lets the enumeration go on; both matches are collected that way.
        return false;
    });
    EXPECT_EQ(all, (std::vector<engine::Node*>{shallow, deep}));
}

TEST_F(NodeTest, ChildrenStayOrderedByZThenArrival) {
    engine::Node* high = named("high", scene, 5);
    engine::Node* first = named("first", scene, 1);
    engine::Node* second = named("second", scene, 1);
    EXPECT_EQ(scene->getChildren(), (std::vector<engine::Node*>{first, second, high}));
    first->setLocalZOrder(1);  // re-setting moves it behind its equals
    EXPECT_EQ(scene->getChildren(), (std::vector<engine::Node*>{second, first, high}));
}

TEST_F(NodeTest, LifecycleReachesChildrenAndRemovalCleansUp) {
    engine::Node* parent = named("parent", scene);
    engine::Node* child = named("child", parent);
    EXPECT_TRUE(child->isRunning());
    int fired = 0;
    child->schedule([&](float) { ++fired; }, 0, "t");
    // The scene holds the only lasting reference, so without this the removal would destroy the
    // parent and its child.
    parent->retain();
    // Passing false keeps the timers: the child's is only paused, so it is silent for 0.1 s and
    // fires again after the parent is re-added.
    parent->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    advance(0.1);
    EXPECT_EQ(fired, 0);
    scene->addChild(parent);  // paused, not cleaned: resumes
    parent->release();
    advance(0.1);
    EXPECT_GT(fired, 0);
    parent->removeFromParent();
}

TEST_F(NodeTest, BoundingBoxAndWorldSpaceFollowPositionAnchorAndScale) {
    engine::Node* holder = named("holder", scene);
    holder->setPosition(100, 50);
    holder->setScale(2);
    engine::Node* box = named("box", holder);
    box->setContentSize(engine::Size(40, 20));
    box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    box->setPosition(10, 10);
    // The anchor sits at the position, so the left edge is 10 - 0.5 × 40 = -10 and the bottom 10 -
    // 0.5 × 20 = 0. The holder's scale plays no part, as the box is in the parent's space.
    EXPECT_EQ(box->getBoundingBox(), engine::Rect(-10, 0, 40, 20));
    // The box's corner is (-10, 0) in the holder; doubled and moved by (100, 50) it lands on (80,
    // 50).
    EXPECT_EQ(box->convertToWorldSpace(engine::Vec2(0, 0)), engine::Vec2(80, 50));
    EXPECT_EQ(box->convertToNodeSpace(engine::Vec2(80, 50)), engine::Vec2(0, 0));
}

TEST_F(NodeTest, AutoreleasedNodesDieAtTheEndOfTheTickUnlessKept) {
    // Reports its own life through a flag outside the object, which can still be read after the
    // node is gone.
    struct Watched : engine::Node {
        bool* alive;
        explicit Watched(bool* flag) : alive(flag) { *alive = true; }
        ~Watched() override { *alive = false; }
    };
    bool loose = false, kept = false;
    engine::createAutoreleased<Watched>(&loose);
    auto* child = engine::createAutoreleased<Watched>(&kept);
    scene->addChild(child);
    EXPECT_TRUE(loose);
    tick();
    EXPECT_FALSE(loose);
    EXPECT_TRUE(kept);
    // The scene held the last reference by now, so the node dies within this call, with no tick
    // needed.
    child->removeFromParent();
    EXPECT_FALSE(kept);
}

}  // namespace
