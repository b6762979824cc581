/*
 * Runs the same tests over two popups that offer a video, then checks the texts of each one. The
 * shared tests know only the base PopupChallengeOffer: show opens it with two callbacks, the watch
 * button runs the second, and the other button or hide closes it. What ran, and in which order, is
 * collected in calls.
 */
#include <engine/Widget.h>

#include <functional>
#include <string>
#include <vector>

#include "Element/PopupSuggestWatchCM.h"
#include "Element/PopupWatchCM.h"
#include "RoomElementFixture.h"

namespace {

struct Offer {
    // Also the suffix of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* file;
    std::function<PopupChallengeOffer*()> create;
};

class VideoOfferPopupTest : public RoomElementFixture, public ::testing::WithParamInterface<Offer> {
protected:
    void SetUp() override {
        RoomElementFixture::SetUp();
        popup = GetParam().create();
        ASSERT_NE(popup, nullptr);
        stage()->addChild(popup);
        popup->setOnClosePopup([this] { calls.push_back("close"); });
    }
    void press(const char* button) {
        tap(popup->findChild(button));
        waitOutTapGuard();
    }
    void open() {
        // No test expects \"first\" in calls, so watching or closing that ran this callback would
        // fail the comparisons.
        popup->show([this] { calls.push_back("first"); }, [this] { calls.push_back("watch"); });
        advance(0.5);  // the opening animation
    }

    PopupChallengeOffer* popup = nullptr;
    std::vector<std::string> calls;
};

TEST_P(VideoOfferPopupTest, StartsClosedAboveTheRoom) {
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isShown());
    // The buttons lie one step above the touch layer, so the layer does not cover them.
    EXPECT_EQ(popup->findChild("//touch")->getGlobalZOrder(), 10.0f);
    EXPECT_EQ(popup->findChild("//btn_challenge")->getGlobalZOrder(), 11.0f);
    EXPECT_EQ(popup->findChild("//btn_challenge_2")->getGlobalZOrder(), 11.0f);
}

TEST_P(VideoOfferPopupTest, WatchingRunsTheCallbackAndLeavesThePopupOpen) {
    open();
    EXPECT_TRUE(popup->isVisible());
    press("//btn_challenge");
    EXPECT_EQ(calls, std::vector<std::string>{"watch"});
    EXPECT_TRUE(logged("チャレンジボタンが押された。"));
    EXPECT_TRUE(popup->isShown());
    EXPECT_TRUE(popup->isVisible());
}

TEST_P(VideoOfferPopupTest, ClosingRunsTheCloseCallbackOnlyOnceTheAnimationHasEnded) {
    open();
    // Tapped without press(), whose wait of 0.6 seconds would skip the closing animation that is
    // examined next.
    tap(popup->findChild("//btn_challenge_2"));
    // isShown changes as soon as closing starts; isVisible holds until the animation ends.
    EXPECT_FALSE(popup->isShown());
    advance(0.1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(calls.empty());
    advance(0.5);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    popup->hide();  // already closed
    advance(1.0);
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

TEST_P(VideoOfferPopupTest, TheWatchCallbackStaysUntilTheNextTwoCallbackShow) {
    open();
    popup->hide();
    advance(1.0);
    // The show with one argument leaves the watch callback from open() in place, so the press
    // below still adds \"watch\".
    popup->show(nullptr);
    advance(0.5);
    press("//btn_challenge");
    popup->show(nullptr, [this] { calls.push_back("second watch"); });  // while shown: only replaces
    press("//btn_challenge");
    EXPECT_EQ(calls, (std::vector<std::string>{"close", "watch", "second watch"}));
}

INSTANTIATE_TEST_SUITE_P(
    BothOffers, VideoOfferPopupTest,
    ::testing::Values(Offer{"pop_reward", []() -> PopupChallengeOffer* { return PopupWatchCM::create(); }},
                      Offer{"pop_almighty",
                            []() -> PopupChallengeOffer* { return PopupSuggestWatchCM::create(); }}),
    [](const ::testing::TestParamInfo<Offer>& info) { return std::string(info.param.file); });

class PopupTextsTest : public RoomElementFixture {};

TEST_F(PopupTextsTest, EachOfferFillsItsOwnTexts) {
    // Texts can be set straight after create, without showing the popup or adding it to the stage.
    PopupWatchCM* reward = PopupWatchCM::create();
    reward->setRemainCount(4);
    EXPECT_EQ(dynamic_cast<engine::Text*>(reward->findChild("//Text_02"))->getString(), "4");

    PopupSuggestWatchCM* offer = PopupSuggestWatchCM::create();
    offer->setTitle("ストーリー解放おめでとう！");
    offer->setContent("今なら動画視聴でスピードアップ！");
    offer->setYesBtnTxt("視聴する");
    auto text = [offer](const char* name) {
        return dynamic_cast<engine::Text*>(offer->findChild(name))->getString();
    };
    EXPECT_EQ(text("//Text_02"), "ストーリー解放おめでとう！");
    EXPECT_EQ(text("//Text_01"), "今なら動画視聴でスピードアップ！");
    EXPECT_EQ(text("//btn_Text"), "視聴する");
}

}  // namespace
