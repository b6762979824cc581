/*
 * Counts live reference-counted objects around the making and release of a parent with one child,
 * expecting both to go with the parent's last reference.
 */
#include <gtest/gtest.h>

#include <engine/Node.h>

#include "EngineFixture.h"

namespace {

class LiveObjectCountTest : public EngineFixture {};

TEST_F(LiveObjectCountTest, CountsObjectsUntilTheirLastReferenceGoes) {
    runEmptyScene();
    // Lets the pool settle before the baseline is taken, so leftovers from set-up cannot shift the
    // count.
    tick();
    const long before = engine::Ref::getLiveObjectCount();
    engine::Node* parent = engine::Node::create();
    parent->addChild(engine::Node::create());
    parent->retain();
    tick();  // the pool lets go; the parent's own reference keeps both
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), before + 2);
    parent->release();
    EXPECT_EQ(engine::Ref::getLiveObjectCount(), before);
}

}  // namespace
