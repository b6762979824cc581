/*
 * Drives the game through its scenes and checks what they cause: timed saves, items appearing,
 * interstitials, video rewards and messages to the player. A test sets master data, starts the
 * game, shows a scene of a chosen type and moves the clock or dispatches an event. Results are
 * read from the game, from the stored player row and from the host calls that the scripted host
 * records. Master data has to be set before initGame, and recorded calls are cleared where only
 * later ones should count.
 */
#include "Data/WordData.h"
#include "FailingStorage.h"
#include "GameStateFixture.h"
#include "SceneKell.h"
#include "Utils/BuildSettings.h"

namespace {

using host::HostArgs;
using namespace std::string_literals;

// The type is set in the constructor, so it is known before the scene is entered; requests to move
// to another scene are swallowed.
struct RoomScene : SceneKell {
    explicit RoomScene(long type) { setSceneType(type); }
    void onMoveScene(long) override {}
};

class SceneGameStateTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        // With a single item in the table, the item that appears in the room can only be item 1.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableItem,
                                       {{{"itemId", "1"}, {"rarity", "N"}, {"baseRate", "1"}}}));
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableWordMessage,
                                       {{{"id", "29"}, {"message", "動画がありません"}}}));
    }
    // Settings with the pacing open: every first chance passes, the interval is a minute.
    void withAdRates(const char* fever, const char* talk) {
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableSetting, {{{"interstitial_ad_rate", "1.0"},
                                                                   {"interstitial_ad_rate_fever", fever},
                                                                   {"interstitial_ad_rate_talk", talk},
                                                                   {"interstitial_ad_inerval_sec", "60"}}}));
    }
    // The scene goes into a wrapper that is handed to the director, and the tick lets the
    // replacement take effect, so the scene has been entered when show returns. The caller does
    // not own the returned pointer and should not use it after the next show.
    RoomScene* show(long type) {
        auto* scene = engine::createAutoreleased<RoomScene>(type);
        engine::Scene* wrapper = engine::Scene::create();
        wrapper->addChild(scene);
        director()->replaceScene(wrapper, 0);
        tick();
        return scene;
    }
    // Counts only calls whose sole argument is this spot, so the two full-screen spots can be told
    // apart.
    int fullScreenShows(const std::string& spot) const {
        int shows = 0;
        for (const auto& args : scripted.argsOf("imobileShowFullScreen"))
            shows += args == HostArgs{spot};
        return shows;
    }
    void dispatch(const char* event) { director()->getEventDispatcher()->dispatchCustomEvent(event); }
};

TEST_F(SceneGameStateTest, TheRoomTimerSavesAndLetsItemsAppear) {
    initGame();
    // Starting from an empty room makes the single item counted below the one that the timer
    // added.
    room().clearMainSceneItemList();
    RoomScene* scene = show(SceneKell::kSceneMain);
    int appeared = 0;
    scene->setItemAppearedHook([&] { ++appeared; });
    changePlayer([](PlayerEntity& p) { p.carePoint = 77; });
    advance(1.0);
    EXPECT_EQ(storedPlayer().carePoint, 77);
    EXPECT_EQ(appeared, 0);
    // Eleven seconds after entry the ten-second item interval has passed once, so exactly one item
    // is there.
    advance(10.0);
    EXPECT_EQ(appeared, 1);
    EXPECT_EQ(room().getMainSceneItemNum(), 1);
    EXPECT_EQ(room().getMainSceneItemList()[0].itemId, 1);
    advance(5.0);  // the list is written with the row
    EXPECT_NE(PlayerDAO::getInstance()->getMainViewItemsInfo().find(R"("itemId":"1")"), std::string::npos);
}

TEST_F(SceneGameStateTest, BootAndTutorialScenesPauseTheItemClock) {
    initGame();
    show(SceneKell::kSceneTutorialMain);
    // A next time of 0 stops the clock: 30 seconds, three times the interval, add nothing.
    // Entering the album starts it afresh, with the first item 10 seconds ahead.
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, 0);
    room().clearMainSceneItemList();
    advance(30.0);
    EXPECT_EQ(room().getMainSceneItemNum(), 0);
    show(SceneKell::kSceneAlbum);
    EXPECT_EQ(game().getPlayerInfo().nextAddItemTime, now() + 10);
}

TEST_F(SceneGameStateTest, TheFirstRoomEntryShowsItsInterstitialAfterTwoSeconds) {
    withAdRates("0", "0");
    initGame();
    show(SceneKell::kSceneMain);
    // The first chance is used up on entry, though the ad itself comes two seconds later; waiting
    // longer brings no second one.
    EXPECT_FALSE(game().firstInterstitialChance);
    EXPECT_EQ(fullScreenShows("200011"), 0);
    advance(2.1);
    EXPECT_EQ(fullScreenShows("200011"), 1);
    advance(5.0);
    EXPECT_EQ(fullScreenShows("200011"), 1);
}

TEST_F(SceneGameStateTest, EnteringTheAlbumShowsAnInterstitialWhenThePacingAllows) {
    withAdRates("0", "0");
    initGame();
    // 61 seconds is just past the 60-second interval. The ad shown sets the last display time to
    // now, so entering again at once shows none.
    game().setLastAdDisplayedAt(now() - 61);
    show(SceneKell::kSceneAlbum);
    EXPECT_EQ(fullScreenShows("200011"), 1);
    EXPECT_EQ(game().getPlayerInfo().lastAdDisplayedAt, now());
    show(SceneKell::kSceneAlbum);
    EXPECT_EQ(fullScreenShows("200011"), 1);
}

TEST_F(SceneGameStateTest, ARoomReachedBehindTheCurtainLeavesTheInterstitialToTheRoom) {
    withAdRates("0", "0");
    initGame();
    game().setLastAdDisplayedAt(now() - 61);
    // The pacing is as open as in the album test, so the flag alone keeps the ad back on entry.
    game().returnWithCurtain = true;
    show(SceneKell::kSceneMain);
    EXPECT_EQ(fullScreenShows("200011"), 0);
}

TEST_F(SceneGameStateTest, FeverAndTalkInterstitialsDrawAgainstTheirRates) {
    struct Case {
        const char *fever, *talk;
        int feverShows, talkShows;
    };
    // Rates of 0 and 100 make the random draw certain, so the counts can be exact: none or all of
    // 20.
    for (const Case& c : {Case{"0", "0", 0, 0}, Case{"100", "100", 20, 20}}) {
        withAdRates(c.fever, c.talk);
        initGame();
        RoomScene* scene = show(SceneKell::kSceneStory);
        scripted.clearCalls();
        for (int i = 0; i < 20; ++i) {
            // A shown ad would close the pacing for a minute, so the last display time is moved
            // back before each call; otherwise the second ad would be refused whatever its rate.
            game().setLastAdDisplayedAt(now() - 61);
            scene->showFeverInterstitialAd();
            game().setLastAdDisplayedAt(now() - 61);
            scene->showTalkInterstitialAd();
        }
        EXPECT_EQ(fullScreenShows("200012"), c.feverShows) << c.fever;
        EXPECT_EQ(fullScreenShows("200011"), c.talkShows) << c.talk;
    }
}

TEST_F(SceneGameStateTest, AdSpotsAreRegisteredOncePerProcess) {
    initGame();
    RoomScene* scene = show(SceneKell::kSceneStory);
    scripted.clearCalls();
    scene->registerAd();
    scene->registerAd();
    // Two calls leave a single set of registrations, so the second adds nothing. The inline spot
    // is registered before it is shown.
    EXPECT_EQ(scripted.callNames(),
              (std::vector<std::string>{"imobileRegisterSpotInline", "imobileShowInline",
                                        "imobileRegisterSpotFullScreen", "imobileRegisterSpotFullScreen"}));
    const std::string& publisher = BuildSettings::get().adPublisherId;
    EXPECT_EQ(scripted.argsOf("imobileRegisterSpotInline")[0], (HostArgs{publisher, "100002"s, "300011"s}));
    EXPECT_EQ(scripted.argsOf("imobileShowInline")[0], (HostArgs{"300011"s, 1, 1, 0, true}));
    EXPECT_EQ(scripted.argsOf("imobileRegisterSpotFullScreen")[1],
              (HostArgs{publisher, "100002"s, "200012"s}));
    EXPECT_TRUE(scripted.state.adSpots.at("300011").shown);
}

TEST_F(SceneGameStateTest, ARewardRefillsTalksAndUsesAVideoChance) {
    initGame();
    show(SceneKell::kSceneMain);
    changePlayer([](PlayerEntity& p) {
        p.talkCount = 2;
        p.talkRecoverAt = now() + 1200;
    });
    scripted.clearCalls();
    // The reward brings the talks back to 3 although recovery was still 1200 seconds away, and
    // counts the video in both tvCount and tvTotalCount.
    dispatch("adstirVideoOnReward");
    EXPECT_EQ(game().getTalkRemainCount(), 3);
    EXPECT_EQ(game().getPlayerInfo().tvCount, 1);
    EXPECT_EQ(game().getPlayerInfo().tvTotalCount, 1);
    EXPECT_EQ(scripted.argsOf("sendEvent"), (std::vector<HostArgs>{{"tvCount"s, "tvCount"s, "story1"s}}));

    // The flag holds for one reward: it is cleared on use, tvCount stays at 1 and only the total
    // rises to 2.
    game().videoSkipsTvCount = true;
    dispatch("adstirVideoOnReward");
    EXPECT_FALSE(game().videoSkipsTvCount);
    EXPECT_EQ(game().getPlayerInfo().tvCount, 1);
    EXPECT_EQ(game().getPlayerInfo().tvTotalCount, 2);
}

TEST_F(SceneGameStateTest, NoVideoTellsThePlayerWithTheMessageText) {
    initGame();
    RoomScene* scene = show(SceneKell::kSceneMain);
    scripted.clearCalls();
    dispatch("adstirVideoOnStartFailed");
    EXPECT_EQ(scripted.argsOf("showMsg"), std::vector<HostArgs>{HostArgs{"動画がありません"s}});
    // With video marked unavailable, showVideo gives the message, the second one here, and does
    // not ask the host for a video.
    game().isVideoUnavailable = true;
    scene->showVideo([] {});
    EXPECT_EQ(scripted.countCalls("showMsg"), 2);
    EXPECT_EQ(scripted.countCalls("showAdstirVideo"), 0);
}

// Saves keep being tried every five seconds; each kind of failure is logged once a run, the player
// is told once, and what was stored before stays until a save goes through again.
TEST_F(SceneGameStateTest, FailingSavesAreToldOnceAndTheStoredProgressStays) {
    initGame();
    room().clearMainSceneItemList();
    // The stored room needs an item, so that clearing the list in memory below makes the two
    // differ.
    room().addMainSceneItem({1000, 0, 0, 1, 10, 20, 30});
    show(SceneKell::kSceneMain);
    changePlayer([](PlayerEntity& p) { p.carePoint = 77; });
    advance(1.0);
    ASSERT_EQ(storedPlayer().carePoint, 77);
    const std::string storedRoom = PlayerDAO::getInstance()->getMainViewItemsInfo();
    scripted.clearCalls();
    clearLog();

    FailingStorage storage(FailingStorage::Fault::kReadOnly);
    changePlayer([](PlayerEntity& p) { p.carePoint = 99; });
    room().clearMainSceneItemList();
    // A minute holds about a dozen save attempts, and leaving and returning to the app follows,
    // yet the log gets one line. 8 is SQLite's code for a read-only database, 13 the one for a
    // full disk.
    advance(60.0);
    goBackground();
    goForeground();
    EXPECT_EQ(countLogged("失敗 : 8 "), 1);
    storage.setFault(FailingStorage::Fault::kFull);
    advance(60.0);
    EXPECT_EQ(countLogged("失敗 : 13 "), 1);
    EXPECT_EQ(countLogged("失敗 : "), 2);
    // The second kind of failure gets its own log line but no second message.
    EXPECT_EQ(scripted.argsOf("showMsg"),
              std::vector<HostArgs>{HostArgs{BuildSettings::get().saveFailedMessage}});
    EXPECT_EQ(storedPlayer().carePoint, 77);
    EXPECT_EQ(PlayerDAO::getInstance()->getMainViewItemsInfo(), storedRoom);

    // Progress made during the failures was kept in memory, so the next attempt within five
    // seconds stores 99 and the changed room.
    storage.setFault(FailingStorage::Fault::kNone);
    advance(5.0);
    EXPECT_EQ(storedPlayer().carePoint, 99);
    EXPECT_NE(PlayerDAO::getInstance()->getMainViewItemsInfo(), storedRoom);
    EXPECT_EQ(scripted.countCalls("showMsg"), 1);
}

}  // namespace
