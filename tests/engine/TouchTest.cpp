/*
 * Sends touches at design points and compares the order of "name:event" entries that the widgets
 * write. SetUp starts an empty scene, button() adds widgets that write into the test's own log,
 * and tapAt() or touch() then feeds the events. Who hears a touch depends on global z, then on
 * sibling order, on visibility and on swallowing.
 */
#include <engine/Widget.h>

#include "EngineFixture.h"

namespace {

class TouchTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    engine::Button* button(const std::string& name, engine::Node* parent, const engine::Rect& rect,
                           std::vector<std::string>& log) {
        engine::Button* b = engine::Button::create();
        b->setName(name);
        // With the anchor in the lower left corner, the position and size below cover exactly the
        // given rectangle.
        b->setAnchorPoint(engine::Vec2(0, 0));
        b->setPosition(rect.origin);
        b->setContentSize(rect.size);
        // The name is captured by value since the argument may be a temporary; the log is captured
        // by reference and has to outlive the touches.
        b->addTouchEventListener([&log, name](engine::Ref*, engine::Widget::TouchEventType type) {
            // The event type is used as an index, so these words have to stay in the order of the
            // enum.
            static const char* names[] = {"began", "moved", "ended", "cancelled"};
            log.push_back(name + ":" + names[static_cast<int>(type)]);
        });
        parent->addChild(b);
        return b;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(TouchTest, PopupLayerAtGlobalZTenBlocksTheRoomAndItsButtonsAtElevenSitAbove) {
    std::vector<std::string> log;
    button("room", scene, {0, 0, 640, 1133}, log);
    engine::Node* popup = engine::Node::create();
    scene->addChild(popup);
    engine::Layout* layer = engine::Layout::create();
    layer->setAnchorPoint(engine::Vec2(0, 0));
    layer->setContentSize(engine::Size(640, 1133));
    // The layer needs touch switched on to take the taps that would otherwise reach the room.
    layer->setTouchEnabled(true);
    layer->setGlobalZOrder(10);
    popup->addChild(layer);
    engine::Button* ok = button("ok", popup, {100, 100, 100, 50}, log);
    // Global z does not come from the parent: left at 0, the button would lie under the layer at
    // 10 and get nothing.
    ok->setGlobalZOrder(11);

    tapAt({150, 125});
    // This point is outside the ok button, so the layer takes the tap. It has no listener, and the
    // log shows neither it nor the room.
    tapAt({400, 600});
    EXPECT_EQ(log, (std::vector<std::string>{"ok:began", "ok:ended"}));

    log.clear();
    popup->setVisible(false);  // hidden popups block nothing
    tapAt({150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"room:began", "room:ended"}));
}

TEST_F(TouchTest, LaterDrawnSiblingWinsAndReleaseOutsideIsCancelled) {
    std::vector<std::string> log;
    button("under", scene, {0, 0, 200, 200}, log);
    button("over", scene, {0, 0, 200, 200}, log);
    touch(engine::TouchPhase::Began, {50, 50});
    // The move leaves the 200 × 200 box, but the touch stays with the widget that took its start;
    // only the release outside turns the end into a cancel.
    touch(engine::TouchPhase::Moved, {300, 300});
    touch(engine::TouchPhase::Ended, {300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"over:began", "over:moved", "over:cancelled"}));
}

TEST_F(TouchTest, EdgesHitAndDisabledOrHiddenAncestorsDoNot) {
    std::vector<std::string> log;
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    engine::Button* b = button("b", holder, {0, 0, 100, 100}, log);
    tapAt({100, 0});  // the corner counts
    EXPECT_EQ(log.size(), 2u);
    b->setEnabled(false);
    tapAt({50, 50});
    // Enabled again first, so that the second tap tests the hidden parent alone. The count of 2
    // below covers both taps.
    b->setEnabled(true);
    holder->setVisible(false);
    tapAt({50, 50});
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchTest, PlainListenerHearsAnyUnclaimedTouchAndNonSwallowingWidgetsPassItOn) {
    std::vector<std::string> log;
    engine::Button* b = button("b", scene, {0, 0, 100, 100}, log);
    // A widget that swallowed the touch would keep it from the plain listener.
    b->setSwallowTouches(false);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The comma expression logs and then returns true, which claims the touch; without that,
    // onTouchEnded would not be called.
    listener->onTouchBegan = [&](engine::Touch*) { return log.push_back("plain:began"), true; };
    listener->onTouchEnded = [&](engine::Touch*) { log.push_back("plain:ended"); };
    engine::Node* talkBox = engine::Node::create();
    talkBox->setVisible(false);  // plain listeners ignore size and visibility
    scene->addChild(talkBox, -1);
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, talkBox);
    tapAt({50, 50});
    // Outside b, so only the plain listener hears this tap.
    tapAt({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"b:began", "plain:began", "b:ended", "plain:ended",
                                             "plain:began", "plain:ended"}));
}

}  // namespace
