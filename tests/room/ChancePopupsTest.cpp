/*
 * Drives the room's choice and challenge popups on a running scene: show one, move time forward,
 * tap a button, then look at what was reported. Callbacks append short texts to one shared list,
 * so a test can check the order and the number of calls as well as their arrival. Time matters
 * throughout, because most of these popups ignore taps for a while after opening, all buttons
 * share a tap guard, and closing is reported only after the closing animation. The tables of popup
 * kinds let one test body cover the variants.
 */
#include <engine/Widget.h>

#include <functional>
#include <string>
#include <vector>

#include "Element/IconArrow.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupStoryThreeChoices.h"
#include "Element/PopupStoryTwoChoices.h"
#include "RoomItemFixture.h"

namespace {

using Events = std::vector<std::string>;

// "in_01" and "out_01" are 15 frames; the buttons wait half a second more after "in_01".
constexpr double kAnimation = 0.3;
// Covers the opening animation and the half second after it: 0.3 + 0.5 = 0.8.
constexpr double kOpened = 1.0;
// Longer than the tap guard every button shares.
constexpr double kNextTap = 0.6;

class ChancePopupsTest : public RoomItemFixture {
protected:
    template <class Popup>
    Popup* add(Popup* popup) {
        // ASSERT_NE cannot be used in a function that returns a value, so a null popup is recorded
        // as a failure and kept out of the scene by the check below.
        EXPECT_NE(popup, nullptr);
        if (popup)
            scene->addChild(popup);
        return popup;
    }
    // The callback holds its own copy of the text, because it runs long after the argument is
    // gone. It also holds the test object, so it must not outlive the test.
    std::function<void()> record(const std::string& event) {
        return [this, event] { events.push_back(event); };
    }
    static std::string textAt(engine::Node* root, const std::string& path) {
        engine::Node* node = root;
        size_t start = 0;
        while (node) {
            const size_t slash = path.find('/', start);
            // Takes one name per round. For "comment/Text_02" the slash is at 7, so the first
            // round looks up "comment" and the next starts at 8. In the last round slash is npos,
            // and the oversized length makes substr run to the end of the path.
            node = node->getChildByName(path.substr(start, slash - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        // A missing node leaves null, and dynamic_cast of null is null again. A wrong path and a
        // node that is not a text therefore both return the marker text, which fails the
        // comparison instead of crashing the test.
        auto* text = dynamic_cast<engine::Text*>(node);
        return text ? text->getString() : "<no text " + path + ">";
    }

    Events events;
};

struct AnswerPopup {
    const char* name;
    std::function<PopupStoryChoices*()> create;
    int closeKey;
    // The position in this list is the answer index that the popup reports: in {5, 6}, button 6
    // reports 1.
    std::vector<int> answerKeys;
};

const AnswerPopup kAnswerPopups[] = {
    {"two answers", [] { return PopupStoryTwoChoices::create(); }, 4, {5, 6}},
    {"three answers", [] { return PopupStoryThreeChoices::create(); }, 10, {7, 8, 9}},
};

TEST_F(ChancePopupsTest, AnswersMapToTheirKeysAndReportOnceClosed) {
    for (const AnswerPopup& kind : kAnswerPopups) {
        for (size_t answer = 0; answer < kind.answerKeys.size(); ++answer) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(answer));
            events.clear();
            PopupStoryChoices* popup = add(kind.create());
            EXPECT_FALSE(popup->isVisible());
            popup->show(record("first"),
                        [this](int index) { events.push_back("select " + std::to_string(index)); });
            // Replaces the close callback given to show, which is why "first" never turns up in
            // the events below.
            popup->setOnClosePopup(record("close"));
            EXPECT_TRUE(popup->isVisible());
            advance(kOpened);
            tap(popup->getButton(kind.answerKeys[answer]));
            // A tap counts as closed at once, yet the popup stays visible and silent until its
            // closing animation has run. Code that reacts to the answer can thus rely on the popup
            // being gone from view.
            EXPECT_FALSE(popup->isShown());
            EXPECT_TRUE(popup->isVisible());
            EXPECT_TRUE(events.empty());
            advance(kAnimation);
            EXPECT_EQ(events, (Events{"select " + std::to_string(answer), "close"}));
            EXPECT_FALSE(popup->isVisible());
            popup->removeFromParent();
            // The tap guard is shared by all buttons, so without this wait the next popup's first
            // tap could be swallowed.
            advance(kNextTap);
        }
    }
}

TEST_F(ChancePopupsTest, TheCloseButtonReportsTheChosenIndexAndForgetsTheCallbacks) {
    for (const AnswerPopup& kind : kAnswerPopups) {
        SCOPED_TRACE(kind.name);
        events.clear();
        PopupStoryChoices* popup = add(kind.create());
        popup->show(nullptr, [this](int index) { events.push_back("select " + std::to_string(index)); });
        popup->setOnClosePopup(record("close"));
        advance(kOpened);
        tap(popup->getButton(kind.closeKey));
        advance(kAnimation);
        // Closing without an answer still reports a selection, with index 0, and it comes before
        // the close event just as after a real answer.
        EXPECT_EQ(events, (Events{"select 0", "close"}));
        // Shown again with one callback: nothing of the last time is called.
        popup->show(nullptr);
        advance(kOpened);
        popup->hide();
        advance(kAnimation);
        // Still the two events of the first showing, so neither the selection nor the close
        // callback was carried over to the second.
        EXPECT_EQ(events.size(), 2u);
        popup->removeFromParent();
        advance(kNextTap);
    }
}

TEST_F(ChancePopupsTest, AnswersAreBlockedUntilHalfASecondAfterTheAnimation) {
    PopupStoryChoices* popup = add(PopupStoryTwoChoices::create());
    popup->show(nullptr, [this](int index) { events.push_back("select " + std::to_string(index)); });
    advance(kAnimation);  // "in_01" has just ended
    EXPECT_TRUE(popup->isBusy());
    // Both an answer and the close button are tried during the block, and neither may close the
    // popup.
    tap(popup->getButton(6));
    tap(popup->getButton(4));
    EXPECT_TRUE(popup->isShown());
    // Brings the time since show to 0.9, past the 0.8 at which the buttons start to respond.
    advance(kNextTap);
    EXPECT_FALSE(popup->isBusy());
    tap(popup->getButton(6));
    advance(kAnimation);
    // One event only, so the tap made during the block was dropped and not saved for later.
    EXPECT_EQ(events, Events{"select 1"});
}

TEST_F(ChancePopupsTest, InTutorialModeOnlyTheCorrectAnswerCloses) {
    PopupStoryChoices* popup = add(PopupStoryThreeChoices::create());
    // The argument is the index of the right answer. Index 2 of {7, 8, 9} is button 9, so 7 and 8
    // must do nothing.
    popup->setTutorialMode(2);
    popup->show(nullptr, [this](int index) { events.push_back("select " + std::to_string(index)); });
    advance(kOpened);
    tap(popup->getButton(7));
    // Waits out the tap guard, so that the next tap is ignored because the answer is wrong and not
    // because it came too soon.
    advance(kNextTap);
    tap(popup->getButton(8));
    advance(kNextTap);
    EXPECT_TRUE(popup->isShown());
    EXPECT_TRUE(events.empty());
    tap(popup->getButton(9));
    advance(kAnimation);
    EXPECT_EQ(events, Events{"select 2"});
}

TEST_F(ChancePopupsTest, InTutorialModeAHandMarksTheCorrectAnswer) {
    for (const AnswerPopup& kind : kAnswerPopups) {
        SCOPED_TRACE(kind.name);
        PopupStoryChoices* popup = add(kind.create());
        popup->setTutorialMode(1);
        popup->show(nullptr, nullptr);
        for (size_t answer = 0; answer < kind.answerKeys.size(); ++answer) {
            engine::Widget* button = popup->getButton(kind.answerKeys[answer]);
            // Hands are found by their type among the button's children, so each button can be
            // checked for having exactly one or none.
            std::vector<IconArrow*> hands;
            for (engine::Node* child : button->getChildren()) {
                if (auto* hand = dynamic_cast<IconArrow*>(child))
                    hands.push_back(hand);
            }
            // The right answer is index 1 in both kinds, which is button 6 with two answers and
            // button 8 with three.
            ASSERT_EQ(hands.size(), answer == 1 ? 1u : 0u);
            if (!hands.empty()) {
                EXPECT_EQ(hands[0]->getPosition(), engine::Vec2(320, 50));
                EXPECT_TRUE(hands[0]->getChildren()[0]->isVisible());
            }
        }
        popup->removeFromParent();
    }
}

TEST_F(ChancePopupsTest, TheQuestionLineFillsTheAnswerPopup) {
    TalkDetailDTO line;
    line.word = "好きな季節は？";
    line.choice_a = "春";
    line.choice_b = "夏";
    line.choice_c = "秋";
    // Both popups get the same line. The one with two answers has no button for the third choice
    // and shows the first two.
    PopupStoryChoices* two = add(PopupStoryTwoChoices::create());
    PopupStoryChoices* three = add(PopupStoryThreeChoices::create());
    two->setContent(line);
    three->setContent(line);
    for (PopupStoryChoices* popup : {two, three})
        EXPECT_EQ(textAt(popup->getCsb(), "comment/Text_01"), "好きな季節は？");
    EXPECT_EQ(textAt(two->getButton(5), "Text_Q"), "春");
    EXPECT_EQ(textAt(two->getButton(6), "Text_Q"), "夏");
    EXPECT_EQ(textAt(three->getButton(7), "Text_Q"), "春");
    EXPECT_EQ(textAt(three->getButton(8), "Text_Q"), "夏");
    EXPECT_EQ(textAt(three->getButton(9), "Text_Q"), "秋");
}

TEST_F(ChancePopupsTest, TheQuizOfferStaysOpenOnChallengeAndClosesOnClose) {
    PopupChallengeSparvoChance* popup = add(PopupChallengeSparvoChance::create());
    engine::Node* csb = popup->getCsb();
    EXPECT_EQ(csb->getChildByName("touch")->getGlobalZOrder(), 10);
    EXPECT_EQ(popup->getButton(PopupChallengeSparvoChance::kButtonChallenge)->getGlobalZOrder(), 11);
    EXPECT_EQ(popup->getButton(PopupChallengeSparvoChance::kButtonClose)->getGlobalZOrder(), 11);
    popup->setTalkCount(2);
    popup->setCountDown("1:02:05");
    EXPECT_EQ(textAt(csb, "comment/Text_02"), "2");
    EXPECT_EQ(textAt(csb, "comment/Text_03"), "全回復まで 1:02:05");
    popup->setCountDown("0:00:00");
    EXPECT_EQ(textAt(csb, "comment/Text_03"), "全回復まで 0:00:00");

    popup->show(record("first"), record("challenge"));
    popup->setOnClosePopup(record("close"));
    EXPECT_TRUE(popup->isVisible());
    // Tapped straight after show with no time advanced: this popup has no opening block, unlike
    // the ones with answers.
    tap(popup->getButton(PopupChallengeSparvoChance::kButtonChallenge));
    advance(kNextTap);
    tap(popup->getButton(PopupChallengeSparvoChance::kButtonChallenge));
    // The challenge button neither closes the popup nor wears out, so two taps outside the guard
    // give two calls.
    EXPECT_EQ(events, (Events{"challenge", "challenge"}));
    EXPECT_EQ(countLogged("チャレンジボタンが押された。"), 2);
    EXPECT_TRUE(popup->isShown());
    advance(kNextTap);
    tap(popup->getButton(PopupChallengeSparvoChance::kButtonClose));
    EXPECT_TRUE(popup->isVisible());
    advance(kAnimation);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(events, (Events{"challenge", "challenge", "close"}));
    // Hiding a popup that is already closed must not report a second close, so the count stays at
    // 3.
    popup->hide();
    advance(kAnimation);
    EXPECT_EQ(events.size(), 3u);
}

struct EventPopup {
    const char* name;
    std::function<PopupEventChance*()> create;
    // Whether the popup shows the invitation text that the test puts into the message table.
    bool invites;
};

const EventPopup kEventPopups[] = {
    {"event", [] { return PopupChallengeEventSparvoChance::create(); }, true},
    {"event by video", [] { return PopupChallengeEventSparvoChanceByWatchCM::create(); }, false},
};

TEST_F(ChancePopupsTest, TheEventOffersShowTheItemInPlaceOfThePicture) {
    // The message row is stored before any popup is created, so the text is there to be read while
    // they are built.
    ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordMessage,
                                   {{{"id", "37"}, {"message", "リスナーさんからおさそい！"}}}));
    for (const EventPopup& kind : kEventPopups) {
        SCOPED_TRACE(kind.name);
        PopupEventChance* popup = add(kind.create());
        engine::Node* panel = popup->getCsb()->getChildByName("comment")->getChildByName("Panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getChildByName("IMG"), nullptr);
        engine::Node* holder = popup->getImageHolder();
        EXPECT_EQ(holder->getParent(), panel);
        // The file's picture sits at (230, 277) at scale 0.7.
        EXPECT_FLOAT_EQ(holder->getScale(), 0.7f);
        EXPECT_FLOAT_EQ(holder->getPositionX(), 230);
        // The holder keeps the picture's x and scale but sits lower by the scaled 350: 277 - 0.7 *
        // 350 = 32.
        EXPECT_FLOAT_EQ(holder->getPositionY(), 277 - 0.7f * 350);
        // Compares two truth values, so the test fails both when the invitation is missing and
        // when it appears on the popup that should not have it.
        EXPECT_EQ(textAt(popup->getCsb(), "comment/Text_01_0") == "リスナーさんからおさそい！", kind.invites);
        popup->setTalkCount(0);
        EXPECT_EQ(textAt(popup->getCsb(), "comment/Text_02"), "0");

        popup->show(itemRow(kListener), nullptr);
        ASSERT_EQ(holder->getChildrenCount(), 1u);
        EXPECT_EQ(holder->getChildren()[0]->getName(), "listener_01");
        EXPECT_EQ(holder->getChildren()[0]->getNumberOfRunningActions(), 1u);  // "wait", looping
        // Two seconds later there is still exactly one action, so the animation neither ran out
        // nor was started a second time on top of itself.
        advance(kOpened + 1.0);
        EXPECT_EQ(holder->getChildren()[0]->getNumberOfRunningActions(), 1u);
        popup->hide();
        advance(kAnimation);
        // The item leaves with the closing animation, so a later show begins with an empty holder.
        EXPECT_EQ(holder->getChildrenCount(), 0u);
        EXPECT_FALSE(popup->isVisible());
        popup->removeFromParent();
    }
}

TEST_F(ChancePopupsTest, AnEventOffersChallengeRunsOncePerShowAfterTheBlock) {
    for (const EventPopup& kind : kEventPopups) {
        SCOPED_TRACE(kind.name);
        events.clear();
        PopupEventChance* popup = add(kind.create());
        engine::Widget* challenge = popup->getButton(PopupEventChance::kButtonChallenge);
        EXPECT_EQ(challenge->getGlobalZOrder(), 11);
        popup->show(itemRow(kListener), record("close"), record("challenge"));
        advance(kAnimation);
        // Still inside the half second after the animation, so neither button may react.
        tap(challenge);
        tap(popup->getButton(PopupEventChance::kButtonClose));
        EXPECT_TRUE(events.empty());
        advance(kNextTap);
        tap(challenge);
        // Long enough for the tap guard to pass. The second tap is therefore refused by the rule
        // of one challenge per show.
        advance(kNextTap);
        tap(challenge);
        EXPECT_EQ(events, Events{"challenge"});
        advance(kNextTap);
        tap(popup->getButton(PopupEventChance::kButtonClose));
        advance(kAnimation);
        EXPECT_EQ(events, (Events{"challenge", "close"}));
        // Showing again allows one more challenge and swaps in the new callbacks, so the old texts
        // must not appear a second time.
        popup->show(itemRow(kListener), record("close again"), record("challenge again"));
        advance(kOpened);
        tap(challenge);
        advance(kNextTap);
        // Closing from code reports through the close callback just as the close button does.
        popup->hide();
        advance(kAnimation);
        EXPECT_EQ(events, (Events{"challenge", "close", "challenge again", "close again"}));
        popup->removeFromParent();
        advance(kNextTap);
    }
}

}  // namespace
