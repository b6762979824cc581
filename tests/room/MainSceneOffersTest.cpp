/*
 * Checks what the room offers the player beyond its items: videos, quizzes, shares, listener
 * cards, advertisements and the review question. A test usually sets the player record or a
 * GameData flag, enters the room, taps a popup's button and answers as the host would. The results
 * are read from the popups, the game's flags and the host's call counts. Many offers are requests
 * that the room uses up once, and popups must not cover one another, so the order of closing,
 * waiting and checking matters throughout.
 */
#include <engine/Director.h>
#include <engine/TextureCache.h>

#include "Element/MainCharacter.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "Element/PopupChallengeSparvoChance.h"
#include "Element/PopupShare.h"
#include "Element/PopupSuggestWatchCM.h"
#include "Element/PopupWatchCM.h"
#include "MainSceneFixture.h"
#include "Scene/TutorialMainScene.h"
#include "Utils/CrosslaneManager.h"
#include "Utils/LocalTime.h"

namespace {

class MainSceneOffersTest : public MainSceneFixture {
protected:
    bool birdVisible() const { return room()->getRoomCsb()->getChildByName("btn_bard")->isVisible(); }
    // Removes a listener item as the character would, which opens its event quiz offer.
    void removeListener() {
        // The room is called directly, without a tap or a wait for the character. The item is
        // first placed for real, so the removal has an entry and a node to work on.
        addWaitingItem(kListener);
        room()->deployAllItem(true);
        Item* listener = itemNodes().back();
        room()->onRemoveNormalItem(listener->getItemEntity(), listener->getTag(), 0, true);
        advance(1.0);  // past the popup's opening and its touch block
    }
    // The lookup fills its second argument. Tests put the result into pendingListenerItems to ask
    // for a card without a collection.
    ItemEntity listener() const {
        ItemEntity item;
        game().getItemEntityById(kListener, item);
        return item;
    }
    // The whole argument list has to equal this one text, so calls with other messages are not
    // counted. Each match adds 1.
    int messages(const std::string& text) const {
        int shown = 0;
        for (const host::HostArgs& args : host.argsOf("showMsg"))
            shown += args == host::HostArgs{text};
        return shown;
    }
    // Taps the camera and waits for the share popup to open; null when it did not.
    PopupShare* openShareFromCamera(MainScene* scene) {
        tap(scene->getButton(MainScene::kButtonShare));
        PopupShare* share = scene->getPopupShare();
        // Waits at most 30 steps, as the popup becomes visible some time after the tap.
        return runUntil([&] { return share->isVisible(); }, 30) ? share : nullptr;
    }
    // Chooses a service, waits for its sheet and the host's text field, and sends; false when the
    // sheet did not open.
    bool sendOn(PopupShare* share, PopupShare::kButton service) {
        advance(0.6);  // past the popup's opening and the tap guard
        tap(share->getButton(service));
        PopupShareAlert* sheet = nullptr;
        const bool open = runUntil(
            [&] {
                // Keeps the first sheet found among the popup's children; it appears there some
                // time after the service is chosen. The wait also asks for the host's text field,
                // since the sheet alone does not show that the text can be sent.
                for (engine::Node* child : share->getChildren())
                    sheet = sheet ? sheet : dynamic_cast<PopupShareAlert*>(child);
                return sheet && host.state.textField.visible;
            },
            60);
        if (!open)
            return false;
        advance(0.6);
        tap(sheet->getButton(PopupShareAlert::kButtonSend));
        // True says that the send button was tapped. The share is still open until the test calls
        // answerShare().
        return true;
    }
    void useAllTalks() {
        // talkCount counts talks used, so 3 leaves none. The recovery time lies 1800 seconds
        // ahead, which keeps talks from coming back by themselves during a test.
        changePlayer([](PlayerEntity& p) {
            p.talkCount = 3;
            p.talkRecoverAt = now() + 1800;
        });
    }
};

TEST_F(MainSceneOffersTest, TheBirdShowsWhileATalkIsUsedAndAVideoIsLeft) {
    struct Case {
        int talkCount;
        int tvCount;
        bool visible;
    };
    // Both conditions are needed. With no talk used there is nothing to refill; the fourth video
    // still leaves one, and at 5 none is left, so the bird hides although a talk is used.
    for (const Case& c : {Case{0, 0, false}, Case{1, 0, true}, Case{3, 4, true}, Case{1, 5, false}}) {
        changePlayer([&](PlayerEntity& p) {
            p.talkCount = c.talkCount;
            // 600 seconds for each used talk: 3 talks give a time 1800 seconds ahead, 0 gives the
            // present.
            p.talkRecoverAt = now() + 600 * c.talkCount;
            p.tvCount = c.tvCount;
            p.tvRecoverAt = now() + 3600;
        });
        enterRoom();
        EXPECT_EQ(birdVisible(), c.visible) << c.talkCount << " talks used, " << c.tvCount << " videos";
    }
}

TEST_F(MainSceneOffersTest, TheBirdsVideoRefillsTheTalksOnlyWhenItRewards) {
    useAllTalks();
    MainScene* scene = enterRoom();
    ASSERT_TRUE(birdVisible());
    struct Case {
        Video ending;
        bool refilled;
    };
    // The rewarded video has to come last. It refills the talks and so takes the bird away, while
    // the other two leave it there for the next round.
    for (const Case& c : {Case{Video::Cancel, false}, Case{Video::Fail, false}, Case{Video::Ok, true}}) {
        tap(scene->getButton(MainScene::kButtonBird));
        advance(1.0);
        ASSERT_TRUE(scene->getPopupWatchCM()->isShown());
        tap(scene->getPopupWatchCM()->getButton(PopupWatchCM::kButtonChallenge));
        playVideo(c.ending);
        advance(1.0);
        EXPECT_EQ(game().getTalkRemainCount(), c.refilled ? 3 : 0);
        EXPECT_EQ(game().getPlayerInfo().tvCount, c.refilled ? 1 : 0);
        // Without a reward the popup stays open for another try, so the test closes it itself
        // before it taps the bird again.
        EXPECT_EQ(scene->getPopupWatchCM()->isShown(), !c.refilled);
        // A video that ended without reward must not leave this flag set, or the next one would
        // start with it.
        EXPECT_FALSE(game().isVideoFinishedWithoutReward);
        if (!c.refilled)
            scene->getPopupWatchCM()->hide();
        advance(1.0);
    }
    // The cancelled video brings no message, so the count of 1 comes from the failed one.
    EXPECT_EQ(messages(kNoVideo), 1);  // the video that did not start
    EXPECT_EQ(messages(MainScene::kVideoRefilledMessage), 1);
    EXPECT_FALSE(birdVisible());
}

TEST_F(MainSceneOffersTest, AfterAStoryTheSpeedUpVideoIsOfferedOnceAndStartsAFever) {
    game().offerSpeedUpVideo = 1;
    MainScene* scene = enterRoom();
    PopupSuggestWatchCM* offer = scene->getPopupSuggestWatchCM();
    ASSERT_TRUE(offer->isShown());
    // Entering the room uses the request up, which is why the second room below opens without the
    // offer.
    EXPECT_EQ(game().offerSpeedUpVideo, 0);
    offer->hide();
    advance(1.0);
    enterRoom();
    EXPECT_FALSE(room()->getPopupSuggestWatchCM()->isShown());

    game().offerSpeedUpVideo = 1;
    scene = enterRoom();
    offer = scene->getPopupSuggestWatchCM();
    tap(offer->getButton(PopupSuggestWatchCM::kButtonChallenge));
    playVideo(Video::Ok);
    // The reward only records a request. The room starts the fever itself a moment later, which
    // the next wait allows for.
    EXPECT_EQ(game().feverRequested, 1);
    EXPECT_EQ(game().getPlayerInfo().tvCount, 0);  // the offer's video uses no chance
    advance(1.5);
    EXPECT_TRUE(game().isFever);
    EXPECT_FALSE(offer->isShown());
}

// A fever on its way or a cleared game: the speed-up offer is dropped, not kept for later.
TEST_F(MainSceneOffersTest, NoSpeedUpOfferWithAFeverRequestedOrTheGameCleared) {
    struct Case {
        const char* name;
        int feverRequested;
        bool gameCleared;
    };
    // All three flags are written in each round, since a request or a cleared game left from one
    // round would decide the next.
    for (const Case& c : {Case{"fever requested", 1, false}, Case{"game cleared", 0, true}}) {
        SCOPED_TRACE(c.name);
        game().offerSpeedUpVideo = 1;
        game().feverRequested = c.feverRequested;
        game().gameCleared = c.gameCleared;
        MainScene* scene = enterRoom();
        EXPECT_FALSE(scene->getPopupSuggestWatchCM()->isShown());
        EXPECT_EQ(game().offerSpeedUpVideo, 0);
    }
}

TEST_F(MainSceneOffersTest, AnUnrewardedSpeedUpVideoLeavesTheNextVideoCounted) {
    game().offerSpeedUpVideo = 1;
    MainScene* scene = enterRoom();
    tap(scene->getPopupSuggestWatchCM()->getButton(PopupSuggestWatchCM::kButtonChallenge));
    playVideo(Video::Cancel);
    // The offer's video is not counted against the player's videos. The flag for that has to be
    // cleared after a cancelled video too, or the bird's next video would go uncounted.
    EXPECT_FALSE(game().videoSkipsTvCount);
    EXPECT_EQ(game().feverRequested, 0);
}

TEST_F(MainSceneOffersTest, AListenersQuizIsOfferedWithAChanceLeftAndForAVideoWithNone) {
    MainScene* scene = enterRoom();
    removeListener();
    ASSERT_TRUE(scene->getPopupChallengeEvent()->isShown());
    EXPECT_FALSE(scene->getPopupChallengeEventByWatchCM()->isShown());
    scene->getPopupChallengeEvent()->hide();
    advance(1.0);

    // With no talk left, the same removal opens the other popup, the one that asks for a video
    // first.
    useAllTalks();
    removeListener();
    PopupChallengeEventSparvoChanceByWatchCM* byVideo = scene->getPopupChallengeEventByWatchCM();
    ASSERT_TRUE(byVideo->isShown());
    EXPECT_FALSE(scene->getPopupChallengeEvent()->isShown());
    tap(byVideo->getButton(PopupEventChance::kButtonChallenge));
    playVideo(Video::Cancel);
    // The cancelled video gives up the event chance. If it stayed set, a quiz started later from
    // the footer could be taken for the listener's.
    EXPECT_FALSE(game().isEventChance);
    EXPECT_EQ(runningType(), SceneKell::kSceneMain);

    byVideo->hide();
    advance(1.0);
    removeListener();
    tap(byVideo->getButton(PopupEventChance::kButtonChallenge));
    playVideo(Video::Ok);
    // The reward refills the talks before the quiz opens, so the listener's quiz has a chance to
    // use.
    EXPECT_EQ(game().getTalkRemainCount(), 3);
    ASSERT_TRUE(runUntil([&] { return quiz() != nullptr; }, 60));
    // Route 901 comes from the listener's row in the item table; a draw from the footer gives 101.
    EXPECT_EQ(quiz()->getRouteId(), "901");  // the listener's talk, not a draw
    EXPECT_FALSE(game().isEventChance);
}

// A listener collected for the first time is announced by its card once nothing else is open;
// closing one card shows the next, and a listener collected again has none.
TEST_F(MainSceneOffersTest, AFirstCollectedListenersCardShowsAtTheNextCalmMoment) {
    MainScene* scene = enterRoom();
    removeListener();
    // The first collection puts the listener in the queue. The card itself waits for the offer to
    // close.
    ASSERT_EQ(game().pendingListenerItems.size(), 1u);
    advance(2);
    EXPECT_EQ(scene->getPopupListener(), nullptr);  // behind the event offer
    scene->getPopupChallengeEvent()->hide();
    const auto cardShown = [&] { return scene->getPopupListener() != nullptr; };
    ASSERT_TRUE(runUntil(cardShown, 70));
    EXPECT_EQ(scene->getPopupListener()->getTag(), 5);
    EXPECT_EQ(scene->getPopupListener()->getParent(), scene->getBaseNode());
    EXPECT_TRUE(game().pendingListenerItems.empty());

    // Queued while the first card is still open. The wait below also asks for an empty queue,
    // which proves that the card seen is the second one and not the first.
    game().pendingListenerItems.push_back(listener());
    scene->closePopupListener();
    ASSERT_TRUE(runUntil([&] { return cardShown() && game().pendingListenerItems.empty(); }, 70));
    // Both counts are taken with the last card open, so they can be compared with the room after
    // it closes.
    const int infeeds = host.countCalls("showImobileNative");
    const size_t picturesWithTheCard = engine::TextureCache::getInstance()->getTextureCount();
    scene->closePopupListener();
    advance(1);
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    // The in-feed advertisement returns exactly once, after the last card, when no other card
    // follows.
    EXPECT_EQ(host.countCalls("showImobileNative"), infeeds + 1);
    EXPECT_LT(engine::TextureCache::getInstance()->getTextureCount(), picturesWithTheCard);  // the card's go

    // This listener has been collected before, so its removal queues nothing.
    removeListener();
    scene->getPopupChallengeEvent()->hide();
    advance(2);
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    EXPECT_TRUE(game().pendingListenerItems.empty());
}

// The character may collect a listener while a card is up, and its offer takes every touch over the
// card: the card gives way and comes back once the offer is answered, and its close button then takes
// the tap. Nor does a card come up over an offer still closing.
TEST_F(MainSceneOffersTest, AListenersCardNeverLiesOverAnOffer) {
    MainScene* scene = enterRoom();
    PopupChallengeEventSparvoChance* offer = scene->getPopupChallengeEvent();
    removeListener();
    offer->hide();
    ASSERT_TRUE(runUntil([&] { return scene->getPopupListener() != nullptr; }, 70));
    advance(1);
    // The card is open when the offer comes. The card closes and its listener goes back into the
    // queue; this repeated collection adds nothing, so the queue holds one entry and not two.
    removeListener();
    ASSERT_TRUE(offer->isShown());
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    ASSERT_EQ(game().pendingListenerItems.size(), 1u);
    EXPECT_EQ(game().pendingListenerItems.front().itemId, kListener);

    tap(offer->getCsb()->findChild("//btn_challenge_2"));
    // Collected over each step of the wait, because an overlap of a single frame would be missed
    // by a check at the end. isVisible() is asked because an offer on its way out may still cover
    // the room.
    bool overTheOffer = false;
    ASSERT_TRUE(runUntil(
        [&] {
            overTheOffer = overTheOffer || (scene->getPopupListener() && offer->isVisible());
            return scene->getPopupListener() != nullptr;
        },
        70));
    EXPECT_FALSE(overTheOffer);
    advance(1);
    tap(scene->getPopupListener()->findChild("//btn_01"));
    advance(1);
    EXPECT_EQ(scene->getPopupListener(), nullptr);
}

TEST_F(MainSceneOffersTest, NoListenersCardDuringAFever) {
    MainScene* scene = enterRoom();
    game().feverRequested = 1;
    advance(1.5);
    ASSERT_TRUE(game().isFever);
    // Put in the queue by hand, as a collection would also open an offer. The fever holds the card
    // back, and the entry has to stay for a calmer time.
    game().pendingListenerItems.push_back(listener());
    advance(3);
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    EXPECT_EQ(game().pendingListenerItems.size(), 1u);
}

// The card's share opens the room's share over the card; closed, it leaves the in-feed advertisement
// hidden while the card is still there.
TEST_F(MainSceneOffersTest, TheCardsShareClosedBringsNoInFeedAdvertisementOverTheCard) {
    MainScene* scene = enterRoom();
    game().pendingListenerItems.push_back(listener());
    ASSERT_TRUE(runUntil([&] { return scene->getPopupListener() != nullptr; }, 70));
    advance(1);
    tap(scene->getPopupListener()->findChild("//btn_00"));
    PopupShare* share = scene->getPopupShare();
    ASSERT_TRUE(runUntil([&] { return share->isVisible(); }, 30));
    // Counted with card and share both open. Closing the share adds nothing, and closing the card
    // then adds exactly one.
    const int infeeds = host.countCalls("showImobileNative");
    advance(0.6);
    tap(share->getButton(PopupShare::kButtonClose));
    advance(1);
    ASSERT_NE(scene->getPopupListener(), nullptr);
    EXPECT_EQ(host.countCalls("showImobileNative"), infeeds);

    scene->closePopupListener();
    advance(1);
    EXPECT_EQ(host.countCalls("showImobileNative"), infeeds + 1);
}

// The card's share may take the day's fever while the card stays open: closed during that fever, the
// card leaves the in-feed advertisement to the fever's end.
TEST_F(MainSceneOffersTest, ACardClosedDuringAFeverBringsNoInFeedAdvertisement) {
    MainScene* scene = enterRoom();
    game().pendingListenerItems.push_back(listener());
    ASSERT_TRUE(runUntil([&] { return scene->getPopupListener() != nullptr; }, 70));
    // The fever is requested with the card already open, since a fever would keep a new card from
    // coming up.
    game().feverRequested = 1;
    advance(1.5);
    ASSERT_TRUE(game().isFever);
    const int infeeds = host.countCalls("showImobileNative");
    scene->closePopupListener();
    advance(1);
    EXPECT_EQ(scene->getPopupListener(), nullptr);
    EXPECT_EQ(host.countCalls("showImobileNative"), infeeds);
}

// Every tenth removal may show an interstitial, unless a story is due: whether one is due is asked
// only then. At stage 2 no story is found for the part reached, and the question itself moves the
// player's part on, which shows when it was asked.
TEST_F(MainSceneOffersTest, EveryTenthRemovalShowsAnInterstitialUnlessAStoryIsDue) {
    struct Case {
        const char* name;
        int stageId;
        int interstitials;
    };
    // At stage 2 no story holds the interstitial back. At stage 3 the 400 points lie in the second
    // part, whose story is due, and the advertisement gives way.
    for (const Case& c : {Case{"no story due", 2, 1}, Case{"the next part's story due", 3, 0}}) {
        SCOPED_TRACE(c.name);
        MainScene* scene = enterRoom();
        game().firstInterstitialChance = false;
        changePlayer([&](PlayerEntity& p) {
            p.stageId = c.stageId;
            p.part = 1;
            p.carePoint = 400;  // in the second part of the first character's 1000
            // 1000 seconds is more than the fixture's 180 between interstitials, so the time since
            // the last one does not stop this one.
            p.lastAdDisplayedAt = now() - 1000;
        });
        const int before = shownFullScreens();
        ItemEntity plain;
        game().getItemEntityById(kCharaItem, plain);
        // Nine removals stay below the fixture's count of 10. The tag -1 belongs to no placed
        // item, so the calls count as removals without needing nodes.
        for (int removal = 1; removal < 10; ++removal)
            scene->onRemoveNormalItem(plain, -1, 0, true);
        EXPECT_EQ(shownFullScreens(), before);
        // The part would be 2 at stage 2 if the question about a story had been asked already; 1
        // shows that it was not.
        EXPECT_EQ(game().getPlayerInfo().part, 1);
        scene->onRemoveNormalItem(plain, -1, 0, true);
        EXPECT_EQ(shownFullScreens(), before + c.interstitials);
        // With the tenth removal the question is asked. At stage 2 it moves the part from 1 to 2;
        // at stage 3 the part stays at 1 until the story has been seen.
        EXPECT_EQ(game().getPlayerInfo().part, c.stageId == 2 ? 2 : 1);
    }
}

// The maker's other apps are offered in the system's dialog on entering the room, not during the
// tutorial.
TEST_F(MainSceneOffersTest, TheCampaignDialogOpensOnEnteringTheRoomOnlyAfterTheTutorial) {
    for (const bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "after the tutorial" : "in the tutorial");
        // The list is set again in each round, so an empty list cannot be the reason why the
        // tutorial shows no dialog.
        CrosslaneManager::getInstance()->setInfoList({{"a", "title a", "text a", "", "", 0, 1}});
        game().setTutorialPhase(finished ? GameData::kTutorialPhaseAllCleared : GameData::kTutorialPhaseItem);
        const int before = host.countCalls("showMsgReview");
        director()->replaceScene(finished ? MainScene::createScene() : TutorialMainScene::createScene(), 0);
        tick();
        EXPECT_EQ(host.countCalls("showMsgReview"), before + (finished ? 1 : 0));
    }
    // The manager is shared between tests, so the campaign is taken out again; otherwise it could
    // open a dialog in a later one.
    CrosslaneManager::getInstance()->setInfoList({});
}

TEST_F(MainSceneOffersTest, TheFootersTalkButtonOffersTheQuizAndMovesToIt) {
    MainScene* scene = enterRoom();
    PopupChallengeSparvoChance* offer = scene->getPopupChallengeSparvoChance();
    tap(find("//btn_sparvo"));
    advance(1.0);
    ASSERT_TRUE(offer->isShown());
    tap(offer->getButton(PopupChallengeSparvoChance::kButtonChallenge));
    ASSERT_TRUE(runUntil([&] { return quiz() != nullptr; }, 60));
    // The fixture has two talks for this character and stage. 901 is the listener's event talk, of
    // type E, so the draw can give 101 alone.
    EXPECT_EQ(quiz()->getRouteId(), "101");
    const auto& record = engine::AudioEngine::getInstance()->getRecord();
    EXPECT_EQ(record.music, MainScene::kQuizMusic);
    EXPECT_FALSE(game().isEventChance);
}

TEST_F(MainSceneOffersTest, ADailyShareFromTheCameraStartsAFeverAndTakesTheNoticeAway) {
    MainScene* scene = enterRoom();
    engine::Node* notice = scene->getRoomCsb()->getChildByName("btn_camera_02");
    ASSERT_TRUE(notice->isVisible());
    PopupShare* share = openShareFromCamera(scene);
    ASSERT_NE(share, nullptr);
    // The native advertisement is hidden as long as the share popup is open.
    EXPECT_FALSE(host.state.nativeAdVisible);
    ASSERT_TRUE(sendOn(share, PopupShare::kButtonTwitter));
    host.answerShare(0);
    advance(1.5);
    EXPECT_FALSE(share->isVisible());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(game().isFever);
}

TEST_F(MainSceneOffersTest, TheCamerasBonusStartsOneFeverADayAndAgainAfterMidnight) {
    const long fever = game().getSettingInfo().fever_time;
    // Starts a minute after local midnight, so the first two shares and the waits between them
    // stay well within one day.
    engine::Clock::getInstance().useVirtualTime(
        static_cast<double>(BKUtils::LocalTime::nextMidnight(now()) + 60));
    MainScene* scene = enterRoom();
    engine::Node* notice = scene->getRoomCsb()->getChildByName("btn_camera_02");
    struct Case {
        const char* share;
        bool nextDay;
        bool fever;
    };
    for (const Case& c :
         {Case{"the first of the day", false, true}, Case{"a second the same day", false, false},
          Case{"the next day's first", true, true}}) {
        SCOPED_TRACE(c.share);
        // Jumps past the next midnight, after which the day's bonus can be taken again.
        if (c.nextDay)
            engine::Clock::getInstance().useVirtualTime(
                static_cast<double>(BKUtils::LocalTime::nextMidnight(now()) + 60));
        // Gives the room time to notice the new day and bring the notice back.
        advance(1.5);
        // The notice stands for a bonus still to take, so it shows in the same rounds in which the
        // share will start a fever.
        EXPECT_EQ(notice->isVisible(), c.fever);
        PopupShare* share = openShareFromCamera(scene);
        ASSERT_NE(share, nullptr);
        ASSERT_TRUE(sendOn(share, PopupShare::kButtonLine));
        host.answerShare(0);
        advance(1.5);
        EXPECT_FALSE(share->isShown());
        EXPECT_EQ(game().isFever, c.fever);
        EXPECT_FALSE(game().getPlayerInfo().isDailyShared);
        EXPECT_FALSE(notice->isVisible());
        // With the fixture's 30 seconds this waits 35. A fever still running would make the next
        // round's check for one meaningless.
        advance(static_cast<double>(fever) + 5);  // the fever and its banner are over
        ASSERT_FALSE(game().isFever);
    }
}

TEST_F(MainSceneOffersTest, AShareAnsweredAfterTheRoomWasLeftTakesNoBonus) {
    PopupShare* share = openShareFromCamera(enterRoom());
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(sendOn(share, PopupShare::kButtonFacebook));
    // The first room is replaced while its share is unanswered, so the answer arrives with a
    // different room on screen.
    MainScene* next = enterRoom();
    advance(1.0);
    host.answerShare(0);
    advance(1.5);
    EXPECT_EQ(game().feverRequested, 0);
    EXPECT_FALSE(game().isFever);
    // The day's bonus is still there to take, in step with the notice that the new room shows.
    EXPECT_TRUE(game().getDailyShareFlg());
    EXPECT_TRUE(next->getRoomCsb()->getChildByName("btn_camera_02")->isVisible());
}

// The fixture's in-feed wait is 5 seconds and its interval 120.
TEST_F(MainSceneOffersTest, AfterARemovalTheCharacterMentionsTheInfeedOnceAnInterval) {
    MainScene* scene = enterRoom();
    for (int i = 0; i < 3; ++i)
        addWaitingItem(kCharaItem);
    scene->deployAllItem(true);
    // Taken before the first removal, so the indices keep meaning the same items while the room's
    // own children change.
    const std::vector<Item*> placed = itemNodes();
    const auto remove = [&](Item* item) {
        scene->onRemoveNormalItem(item->getItemEntity(), item->getTag(), 0, true);
    };
    remove(placed[0]);
    advance(4.0);
    EXPECT_FALSE(scene->getMainCharacter()->isBalloonShown());
    // The first wait ends at 4 seconds and this one at 5.5, one on each side of the fixture's 5.
    advance(1.5);
    EXPECT_TRUE(scene->getMainCharacter()->isBalloonShown());
    const long mentioned = game().getLastInfeedDisplayedAt();
    EXPECT_NEAR(mentioned, now(), 1);

    advance(10);
    remove(placed[1]);
    // About 20 seconds after the first mention, well within the interval of 120, so this removal
    // brings no new one.
    advance(10);
    EXPECT_EQ(game().getLastInfeedDisplayedAt(), mentioned);
    // Brings the time since the first mention to about 140 seconds. The interval alone does not
    // bring a new mention; it takes another removal and its wait of 5 seconds.
    advance(120);
    remove(placed[2]);
    advance(6);
    EXPECT_GT(game().getLastInfeedDisplayedAt(), mentioned);
}

TEST_F(MainSceneOffersTest, TheReviewAnswerDecidesWhetherTheStoreOpens) {
    struct Case {
        int answer;
        bool reviewed;
        bool storeOpened;
    };
    // The answers follow the dialog's buttons: 0 is later, 1 opens the store, 2 is not to be asked
    // again. Both 1 and 2 count as reviewed, but 2 opens nothing.
    for (const Case& c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.answer);
        // The answer 1 leaves isReview set, so the column is reset and loaded again before the
        // next round asks.
        setPlayerColumn("isReview", "0");
        loadGame();
        openedUrls.clear();
        game().afterStageUp = true;
        enterRoom();
        // The host keeps the calls of earlier rounds, so the last one is compared.
        ASSERT_EQ(host.argsOf("showMsgReview").back(),
                  (host::HostArgs{std::string(), std::string("レビューしてね"), std::string("あとで"),
                                  std::string("レビューする"), std::string("今後表示しない")}));
        EXPECT_FALSE(game().afterStageUp);
        host.answerReview(c.answer);
        EXPECT_EQ(game().getPlayerInfo().isReview, c.reviewed);
        // The list may be empty, and back() must not be called on an empty vector, so that is
        // asked first.
        EXPECT_EQ(!openedUrls.empty() && openedUrls.back() == kStoreUrl, c.storeOpened);
        EXPECT_FALSE(game().getPlayerInfo().notReview);
    }
}

}  // namespace
