#include <engine/Image.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>

#include <filesystem>
#include <fstream>

#include "ShareFixture.h"
#include "Utils/LocalTime.h"

namespace {

using host::HostArgs;
using namespace std::string_literals;

class PopupShareTest : public ShareFixture {
protected:
    // Looks in the popup's first child, there in the "comment" node, and then for the name.
    engine::Node* comment(const std::string& name) const {
        return popup->getChildren().front()->getChildByName("comment")->getChildByName(name);
    }
    engine::Sprite* image() const { return dynamic_cast<engine::Sprite*>(comment("IMG")); }
    std::string capturePath() const { return writableDir + PopupShare::kCaptureFile; }
    // The whole share from the popup's first frame: a service, send, the host's answer, closed.
    void shareOnce(SceneKell::kSceneType kind, int* closed = nullptr) {
        // The callback writes through the pointer when the popup has closed, so the caller's
        // counter must live until then; null means the close is not counted.
        ASSERT_TRUE(openPopup(kind, [closed] {
            if (closed)
                ++*closed;
        }));
        ASSERT_NE(chooseService(PopupShare::kButtonTwitter), nullptr);
        tapButton(alert(), PopupShareAlert::kButtonSend);
        answerShare();
        // isShown turns false with the answer already, but isVisible is checked only after this
        // second, which gives the closing animation time to end.
        advance(1);
        ASSERT_FALSE(popup->isVisible());
    }
};

TEST_F(PopupShareTest, TheCaptureOfTheScreenWithoutThePopupIsShownAfterADrawnFrame) {
    showScreen(SceneKell::kSceneMain);
    int closed = 0;
    popup->show(SceneKell::kSceneMain, [&] { ++closed; });
    EXPECT_TRUE(popup->isShown());
    EXPECT_FALSE(popup->isVisible());
    tick();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getScreenshotPath(), capturePath());

    // Read back through the game's reader and unmasked: the wall's own colour, not dimmed.
    engine::Texture2D* texture = engine::TextureCache::getInstance()->getTextureForKey(capturePath());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(image()->getTexture(), texture);
    engine::RefPtr<engine::Image> unmasked(engine::Image::create());
    EXPECT_FALSE(unmasked->initWithImageFile(capturePath()));  // the reader alone leaves it masked
    const auto& pixels = texture->getPixels();
    const size_t middle = (static_cast<size_t>(texture->getPixelsHigh() / 2) * texture->getPixelsWide() +
                           texture->getPixelsWide() / 2) *
                          4;
    EXPECT_NEAR(pixels[middle], 40, 8);
    EXPECT_NEAR(pixels[middle + 1], 160, 8);
    // The capture takes the place the scene file gives the picture.
    EXPECT_NEAR(image()->getContentSize().width * image()->getScaleX(), 640 * 0.26f, 0.5f);

    tapButton(popup, PopupShare::kButtonClose);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(capturePath()), nullptr);
    tick();
    EXPECT_EQ(closed, 0);  // only once "out_01" has played
    advance(1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(image()->getTexture(), nullptr);  // the capture is not kept for the next share
}

// A failed capture must not show the picture an earlier share left behind, of another screen.
TEST_F(PopupShareTest, AFailedCaptureNeverOpensAndRunsTheCloseCallback) {
    // A red wall here and the green default on the next screen tell the two captures apart: a
    // stale picture would read about 200 in the first byte, where 40 is expected at the end.
    showScreen(SceneKell::kSceneMain, {200, 30, 30, 255});
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    tapButton(popup, PopupShare::kButtonClose);
    advance(1);
    ASSERT_TRUE(std::filesystem::exists(capturePath()));

    showScreen(SceneKell::kSceneAlbum);
    // The capture is written beside its name first; a folder in that place makes it fail.
    std::filesystem::create_directory(capturePath() + ".part");
    // A folder with a file in it cannot be deleted by a plain remove, so the name stays blocked
    // during the capture.
    std::ofstream(capturePath() + ".part/keep") << "x";
    int closed = 0;
    popup->show(SceneKell::kSceneAlbum, [&] { ++closed; });
    advance(1);
    EXPECT_TRUE(logged("was not written"));
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->isVisible());
    // The callback runs although the popup never opened, so a screen that waits for the close is
    // not left waiting.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(capturePath()), nullptr);

    std::filesystem::remove_all(capturePath() + ".part");
    ASSERT_TRUE(openPopup(SceneKell::kSceneAlbum, [&] { ++closed; }));
    EXPECT_NEAR(image()->getTexture()->getPixels()[0], 40, 8);
    // Still 1 from the failed attempt: the new popup is open, so its own callback has not run yet.
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupShareTest, ASecondShowWhileOpenIsIgnored) {
    showScreen(SceneKell::kSceneMain);
    int first = 0, second = 0;
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain, [&] { ++first; }));
    // Nothing of the ignored call is kept: the popup stays with the first kind, and closing it
    // runs the first callback alone.
    popup->show(SceneKell::kSceneAlbum, [&] { ++second; });
    advance(1);
    EXPECT_EQ(popup->getKind(), SceneKell::kSceneMain);
    popup->hide();
    advance(1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

struct BonusCase {
    SceneKell::kSceneType kind;
    bool takesBonus;
};

class DailyBonusTest : public PopupShareTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DailyBonusTest, TheFirstShareOfADayFromTheRoomOrATalkRequestsAFever) {
    const BonusCase c = GetParam();
    showScreen(c.kind);
    ASSERT_TRUE(game().getDailyShareFlg());
    ASSERT_TRUE(openPopup(c.kind));
    EXPECT_EQ(comment("Text_02")->isVisible(), c.takesBonus);
    ASSERT_NE(chooseService(PopupShare::kButtonLine), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonSend);
    // Drops the calls made up to the sending, so the event checks below see only what the answer
    // caused.
    scripted.clearCalls();
    // The other tests answer with 0; a 3 earns the bonus just the same.
    answerShare(3);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(game().feverRequested, c.takesBonus ? 1 : 0);
    // The flag is true while the day's bonus can still be had, so a share from the album must
    // leave it set.
    EXPECT_EQ(game().getDailyShareFlg(), !c.takesBonus);
    const std::vector<HostArgs> events =
        c.takesBonus ? std::vector<HostArgs>{{"share"s, "story"s, "_shareType"s}} : std::vector<HostArgs>{};
    EXPECT_EQ(scripted.argsOf("sendEvent"), events);
    EXPECT_EQ(scripted.countCalls("sendAdbrixEvent"), c.takesBonus ? 1 : 0);
    if (c.takesBonus) {
        EXPECT_EQ(scripted.argsOf("sendAdbrixEvent")[0], (HostArgs{"_shareType"s, 0}));
        EXPECT_EQ(game().getPlayerInfo().dailyShareRecoverAt, BKUtils::LocalTime::nextMidnight(now()));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DailyBonusTest,
                         ::testing::Values(BonusCase{SceneKell::kSceneMain, true},
                                           BonusCase{SceneKell::kSceneStory, true},
                                           BonusCase{SceneKell::kSceneAlbum, false}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST_F(PopupShareTest, TheBonusIsTakenOnceADayAndComesBackAfterMidnight) {
    setClock(localTime(2027, 3, 10, 22, 0));
    showScreen(SceneKell::kSceneMain);
    shareOnce(SceneKell::kSceneMain);
    ASSERT_EQ(game().feverRequested, 1);
    // Reset, so that the next check counts the second share alone.
    game().feverRequested = 0;

    int closed = 0;
    shareOnce(SceneKell::kSceneMain, &closed);
    EXPECT_EQ(closed, 1);  // the answer still closes the popup
    EXPECT_EQ(game().feverRequested, 0);
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    EXPECT_FALSE(comment("Text_02")->isVisible());
    popup->hide();
    advance(1);

    // Only two hours and one minute after the first share, but past midnight in Tokyo: the bonus
    // returns with the calendar day, not after 24 hours.
    setClock(localTime(2027, 3, 11, 0, 1));
    shareOnce(SceneKell::kSceneMain);
    EXPECT_EQ(game().feverRequested, 1);
    // Three shares were answered, but the second earned nothing and sent no event.
    EXPECT_EQ(scripted.countCalls("sendAdbrixEvent"), 2);
}

// The host may answer after the player has closed the popup: the share was sent all the same.
TEST_F(PopupShareTest, AShareSentAndThenClosedStillTakesTheBonusOnce) {
    showScreen(SceneKell::kSceneMain);
    int closed = 0;
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain, [&] { ++closed; }));
    ASSERT_NE(chooseService(PopupShare::kButtonFacebook), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonSend);
    tapButton(popup, PopupShare::kButtonClose);
    advance(1);
    ASSERT_EQ(closed, 1);
    answerShare(0);
    answerShare(0);
    EXPECT_EQ(game().feverRequested, 1);
    EXPECT_FALSE(game().getDailyShareFlg());
    EXPECT_EQ(scripted.countCalls("sendAdbrixEvent"), 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupShareTest, AnAnswerAfterTheScreenWasLeftIsDropped) {
    showScreen(SceneKell::kSceneMain);
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    ASSERT_NE(chooseService(PopupShare::kButtonTwitter), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonSend);
    // The share has been sent and is still unanswered when its screen is replaced.
    showScreen(SceneKell::kSceneAlbum);
    advance(1);  // the room and its popup are gone
    answerShare();
    EXPECT_EQ(game().feverRequested, 0);
    EXPECT_TRUE(game().getDailyShareFlg());
}

// A screen left while its capture is taken: the popup, kept alive by the capture, does not open, so
// it can never call back into the screen.
TEST_F(PopupShareTest, AScreenLeftDuringTheCaptureIsNotCalledBack) {
    showScreen(SceneKell::kSceneMain);
    int closed = 0;
    const engine::RefPtr<PopupShare> left(popup);
    left->show(SceneKell::kSceneMain, [&] { ++closed; });
    showScreen(SceneKell::kSceneAlbum);
    advance(1);
    EXPECT_FALSE(left->isShown());
    EXPECT_FALSE(left->isVisible());
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(capturePath()), nullptr);
    left->hide();
    advance(1);
    EXPECT_EQ(closed, 0);
}

// The slot answers the latest share only: one popup's answer never reaches another's.
TEST_F(PopupShareTest, TheAnswerGoesToTheLatestShareWhileAnotherPopupIsOpen) {
    showScreen(SceneKell::kSceneAlbum);
    PopupShare* album = popup;
    ASSERT_TRUE(openPopup(SceneKell::kSceneAlbum));
    ASSERT_NE(chooseService(PopupShare::kButtonTwitter), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonCancel);
    advance(1);

    PopupShare* room = PopupShare::create();
    screen->getBaseNode()->addChild(room, 20);
    // openPopup, alert and chooseService work on this member, so it has to point at the second
    // popup; the first stays reachable through album.
    popup = room;
    ASSERT_TRUE(openPopup(SceneKell::kSceneStory));
    ASSERT_NE(chooseService(PopupShare::kButtonLine), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonSend);
    album->hide();  // leaves the newer share alone
    advance(1);
    answerShare();
    EXPECT_FALSE(room->isShown());
    // Proves who got the answer: the second popup was shown with the story kind, which takes the
    // bonus, while the album kind would have requested no fever.
    EXPECT_EQ(game().feverRequested, 1);
}

// A rewarded video and a share wait for their answers side by side; each answer finds its own.
TEST_F(PopupShareTest, AShareWhileAVideoPlaysKeepsTheAnswersApart) {
    ShareScreen* room = showScreen(SceneKell::kSceneMain);
    int videoClosed = 0;
    room->showVideo([&] { ++videoClosed; });
    ASSERT_TRUE(openPopup(SceneKell::kSceneMain));
    ASSERT_NE(chooseService(PopupShare::kButtonTwitter), nullptr);
    tapButton(alert(), PopupShareAlert::kButtonSend);
    scripted.answerAd(102);
    answerShare();
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(game().feverRequested, 1);
    advance(1);
    // The share's answer has closed the popup, but the video's callback waits for the rest of the
    // video's own answers.
    EXPECT_EQ(videoClosed, 0);
    scripted.answerAd(105);
    scripted.answerAd(104);
    advance(1);
    EXPECT_EQ(videoClosed, 1);
}

}  // namespace
