/*
 * Sends simulated touches to buttons of a popup built from a scene file and checks what the
 * adapter does with them. A popup binds widgets to integer keys in init; the fixture adds it to a
 * running scene, and tests touch a widget at its world centre, then read counters, recorded phases
 * and the audio engine's effect record. One tap guard is shared by separate adapters, so a tap on
 * one popup can block the next tap on another until time passes, initBtn runs or an adapter is
 * destroyed.
 */
#include <engine/AudioEngine.h>
#include <engine/CSLoader.h>

#include <algorithm>

#include "AssetFixture.h"
#include "Element/ButtonKellAdapter.h"

namespace {

using Phase = ButtonKell::TouchEventType;

// init binds the first two; kMissing stays free for a test that binds it to a name with no match.
enum { kOk, kClose, kMissing };

// A popup as the game writes one: its scene file as the root, buttons bound by name.
struct ButtonPopup : engine::Node, ButtonKellAdapter<int> {
    ENGINE_CREATE_FUNC(ButtonPopup)
    bool init() override {
        root = engine::CSLoader::createNode("demo/demo_buttons.csb");
        if (!root)
            return false;
        addChild(root);
        // initBtn also reopens the shared tap guard, so creating a popup right after a tap lets
        // the next tap through.
        initBtn();
        // The leading slashes search the whole tree below the root; a bare name matches direct
        // children alone.
        addBtnDefaultInfo(kOk, root, "//btn_ok");
        addBtnDefaultInfo(kClose, root, "//btn_close");
        return true;
    }
    engine::Node* root = nullptr;
};

class ButtonKellTest : public AssetFixture {
protected:
    void SetUp() override {
        AssetFixture::SetUp();
        scene = runScene();
        tick();
    }
    // A non-zero y moves a second popup's buttons away from those of the first, so a touch meant
    // for one doesn't land on the other.
    ButtonPopup* addPopup(float y = 0) {
        ButtonPopup* popup = ButtonPopup::create();
        popup->setPositionY(y);
        scene->addChild(popup);
        return popup;
    }
    // Counts calls whatever their phase. The callback keeps a reference, so the counter must
    // outlive every touch that can reach it.
    static ButtonKell::Callback counter(int& count) {
        return [&count](engine::Ref*, Phase) { ++count; };
    }
    static ButtonKell::Callback recorder(std::vector<Phase>& phases) {
        return [&phases](engine::Ref*, Phase phase) { phases.push_back(phase); };
    }
    // The total grows over the test, so a second accepted tap reads 2, not 1.
    static long pushSounds() {
        const auto& effects = engine::AudioEngine::getInstance()->getRecord().effects;
        return std::count_if(effects.begin(), effects.end(), [](const auto& effect) {
            return effect.file == ButtonKellAdapter<int>::kPushSE;
        });
    }
    // The middle is taken in the node's own space and then converted, which brings in the popup's
    // offset and any parent transform.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    }
    // The point (5, 5) lies off the buttons, so the release there reaches the button as CANCELED
    // instead of ENDED.
    void dragOut(const engine::Node* node) {
        touch(engine::TouchPhase::Began, centreOf(node));
        touch(engine::TouchPhase::Moved, {5, 5});
        touch(engine::TouchPhase::Ended, {5, 5});
    }

    engine::Scene* scene = nullptr;
};

// The tap after 0.2 s gives neither callback nor sound; the one about 0.55 s after the first gives
// both.
TEST_F(ButtonKellTest, SecondQuickTapIsSwallowedUntilTheGuardReopens) {
    ButtonPopup* popup = addPopup();
    int taps = 0;
    popup->registerBtnFuncEnded(kOk, counter(taps));
    tap(popup->getButton(kOk));
    advance(0.2);
    tap(popup->getButton(kOk));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(pushSounds(), 1);
    advance(0.35);
    tap(popup->getButton(kOk));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(pushSounds(), 2);
}

TEST_F(ButtonKellTest, ATapClosesTheGuardForEveryButtonUntilAnOwnerReopensIt) {
    ButtonPopup* first = addPopup();
    ButtonPopup* second = addPopup(-400);
    int firstTaps = 0, secondTaps = 0;
    first->registerBtnFuncEnded(kOk, counter(firstTaps));
    second->registerBtnFuncEnded(kClose, counter(secondTaps));
    tap(first->getButton(kOk));
    advance(0.1);
    tap(second->getButton(kClose));
    EXPECT_EQ(secondTaps, 0);
    // No time is advanced here, so the reopened guard is due to initBtn and not to the delay
    // running out.
    second->initBtn();
    tap(second->getButton(kClose));
    EXPECT_EQ(firstTaps, 1);
    EXPECT_EQ(secondTaps, 1);
}

TEST_F(ButtonKellTest, PressedLookWhileHeldAndADragOutCancelsSilently) {
    ButtonPopup* popup = addPopup();
    engine::Widget* button = popup->getButton(kOk);
    const float y = button->getPositionY();
    int ended = 0, cancelled = 0;
    popup->registerBtnFuncEnded(kOk, counter(ended));
    popup->registerBtnFuncCanceld(kOk, counter(cancelled));

    touch(engine::TouchPhase::Began, centreOf(button));
    EXPECT_EQ(button->getOpacity(), 100);  // 201 halved, truncated
    EXPECT_FLOAT_EQ(button->getPositionY(), y - 5);
    touch(engine::TouchPhase::Moved, {5, 5});
    touch(engine::TouchPhase::Ended, {5, 5});
    // The look returns to the opacity the button had in its scene file, 201, not to full 255.
    EXPECT_EQ(button->getOpacity(), 201);
    EXPECT_FLOAT_EQ(button->getPositionY(), y);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(pushSounds(), 0);

    tap(button);  // a cancel leaves the guard open
    EXPECT_EQ(ended, 1);
}

TEST_F(ButtonKellTest, RegisterBtnFuncSeesEveryPhaseAndTheEndedFormOnlyTheEnd) {
    ButtonPopup* popup = addPopup();
    std::vector<Phase> all, endedOnly;
    popup->registerBtnFunc(kClose, recorder(all));
    popup->registerBtnFuncEnded(kOk, recorder(endedOnly));
    // The move by one point stays on the button, so the touch still ends as ENDED. The half second
    // after each pass reopens the guard for the next touch.
    for (int key : {kClose, kOk}) {
        const engine::Vec2 centre = centreOf(popup->getButton(key));
        touch(engine::TouchPhase::Began, centre);
        touch(engine::TouchPhase::Moved, centre + engine::Vec2(1, 1));
        touch(engine::TouchPhase::Ended, centre);
        advance(0.5);
    }
    dragOut(popup->getButton(kClose));
    // The first three phases come from the loop's touch, the last three from the drag out.
    EXPECT_EQ(all, (std::vector<Phase>{Phase::BEGAN, Phase::MOVED, Phase::ENDED, Phase::BEGAN, Phase::MOVED,
                                       Phase::CANCELED}));
    EXPECT_EQ(endedOnly, (std::vector<Phase>{Phase::ENDED}));
}

TEST_F(ButtonKellTest, NamesBindTheFirstMatchingButtonAndUnmatchedNamesBindNothing) {
    ButtonPopup* popup = addPopup();
    // A text of the same name comes first in the file.
    EXPECT_NE(dynamic_cast<engine::Button*>(popup->getButton(kOk)), nullptr);

    int taps = 0;
    // The key still gets an entry, but one without a widget, so hasButton is true while getButton
    // returns null.
    popup->addBtnDefaultInfo(kMissing, popup->root, "btn_ok");  // not a direct child of the root
    popup->registerBtnFuncEnded(kMissing, counter(taps));
    EXPECT_TRUE(popup->hasButton(kMissing));
    EXPECT_NE(popup->getButtonKell(kMissing), nullptr);
    EXPECT_EQ(popup->getButton(kMissing), nullptr);

    // Registering a callback on a key that was never bound creates no entry.
    popup->registerBtnFuncEnded(42, counter(taps));
    EXPECT_FALSE(popup->hasButton(42));
    EXPECT_EQ(popup->getButtonKell(42), nullptr);
    EXPECT_EQ(popup->getButton(42), nullptr);

    // Binding a key again keeps its entry and forgets the button it had.
    engine::Widget* formerOk = popup->getButton(kOk);
    ButtonKell* binding = popup->getButtonKell(kOk);
    popup->addBtnDefaultInfo(kOk, popup->root, "//btn_close");
    popup->registerBtnFuncEnded(kOk, counter(taps));
    EXPECT_EQ(popup->getButtonKell(kOk), binding);
    // Without a wait between the two taps, the second one counting also shows that the forgotten
    // button left the guard open.
    tap(formerOk);
    EXPECT_EQ(taps, 0);
    tap(popup->getButton(kClose));
    EXPECT_EQ(taps, 1);
}

TEST_F(ButtonKellTest, DestroyedOwnerReopensTheGuardAndItsButtonsGoQuiet) {
    ButtonPopup* popup = addPopup();
    int orphanTaps = 0, popupTaps = 0;
    popup->registerBtnFuncEnded(kOk, counter(popupTaps));
    {
        ButtonKellAdapter<int> owner;
        owner.addBtnDefaultInfo(0, popup->root, "//btn_close");
        owner.registerBtnFuncEnded(0, counter(orphanTaps));
        tap(owner.getButton(0));
        EXPECT_EQ(orphanTaps, 1);
    }
    // The owner's tap closed the guard an instant ago; this tap counts because the owner's
    // destruction reopened it.
    tap(popup->getButton(kOk));
    EXPECT_EQ(popupTaps, 1);
    // Waiting rules out the guard as the reason for the silence: the close button stays quiet
    // because its owner is gone.
    advance(0.5);
    tap(popup->getButton(kClose));
    EXPECT_EQ(orphanTaps, 1);
}

}  // namespace
