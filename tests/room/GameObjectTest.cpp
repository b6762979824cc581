/*
 * Checks how a game object plays frame ranges of a scene file and how it places a sprite. Each
 * object is filled through addCsb or addSprite, and that choice decides its kind and which of
 * getCsb and getSprite has a node.
 */
#include <engine/ActionTimeline.h>
#include <engine/Sprite.h>

#include "Element/GameObject.h"
#include "RoomItemFixture.h"

namespace {

using GameObjectTest = RoomItemFixture;

TEST_F(GameObjectTest, PlaysAFrameRangeOnlyWhenItLiesInsideTheTimeline) {
    struct Case {
        int start, end;
        // The range expected to play. 81..100 is kept as asked, while a start of 0 or -1, or a
        // reversed 100..81, falls back to the whole 0..170.
        int playedStart, playedEnd;
    };
    // item_01.csb's timeline runs to frame 170.
    for (const Case& c :
         {Case{81, 100, 81, 100}, Case{0, 100, 0, 170}, Case{100, 81, 0, 170}, Case{-1, 5, 0, 170}}) {
        SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end));
        GameObject* object = GameObject::create();
        ASSERT_TRUE(object->addCsb("item_01.csb", "body_csb", {100, 200}));
        scene->addChild(object);
        EXPECT_EQ(object->getKind(), GameObject::kKindCsb);
        engine::ActionTimeline* timeline =
            object->playAnimation("item_01.csb", "body_csb", false, c.start, c.end);
        ASSERT_NE(timeline, nullptr);
        EXPECT_EQ(timeline->getTarget(), object->getCsb());
        EXPECT_EQ(timeline->getStartFrame(), c.playedStart);
        EXPECT_EQ(timeline->getEndFrame(), c.playedEnd);
    }
    GameObject* object = GameObject::create();
    // No scene file was added to this object, so playAnimation has no node to run on and returns
    // null.
    EXPECT_EQ(object->playAnimation("item_01.csb", "nothing", false, 0, 0), nullptr);
}

TEST_F(GameObjectTest, ASpriteObjectPlacesAndScalesItsSprite) {
    GameObject* object = GameObject::create();
    object->addSprite("item_01.png", {40, 50});
    EXPECT_EQ(object->getKind(), GameObject::kKindSprite);
    object->setPos(60, 70);
    object->setSpriteScale(0.5f);
    EXPECT_EQ(object->getPos(), engine::Vec2(60, 70));
    // Moving the object must move the sprite itself, so both positions are compared.
    EXPECT_EQ(object->getSprite()->getPosition(), engine::Vec2(60, 70));
    EXPECT_FLOAT_EQ(object->getSprite()->getScale(), 0.5f);
    EXPECT_EQ(object->getCsb(), nullptr);
}

}  // namespace
