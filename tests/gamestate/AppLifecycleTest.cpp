/*
 * Checks what leaving and re-entering the app do to the player record, the scheduled notices and
 * the room. Tests set recovery stamps with changePlayer(), go to the background, then compare the
 * stored row and what the scripted host recorded. The tables are filled before initGame(), which
 * reads them.
 */
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "GameStateFixture.h"

namespace {

using host::HostArgs;

class AppLifecycleTest : public GameStateFixture {
protected:
    void SetUp() override {
        GameStateFixture::SetUp();
        ASSERT_TRUE(MasterTables::fill(
            sqliteDAO::kTableWordMessage,
            {{{"id", "22"}, {"message", "トーク回復"}}, {{"id", "23"}, {"message", "動画回復"}}}));
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableItem,
                                       {{{"itemId", "1"}, {"rarity", "N"}, {"baseRate", "1"}}}));
        initGame();
        // canPush() stays false until the game is marked ready.
        game().setReady(true);
    }
};

TEST_F(AppLifecycleTest, LeavingStampsSavesAndSchedulesTheRefillNotices) {
    changePlayer([](PlayerEntity& p) {
        p.talkCount = 2;
        p.talkRecoverAt = now() + 2345;
        p.tvCount = 1;
        p.tvRecoverAt = now() + 600;
    });
    goBackground();
    EXPECT_EQ(storedPlayer().lastPlayedAt, now());
    EXPECT_EQ(storedPlayer().talkCount, 2);
    // 2345 s are 39 minutes and 5 seconds, hence 00:39:05.
    EXPECT_TRUE(logged("registerNotificationOnce[通知まで 残り00:39:05][トーク回復]"));
    ASSERT_EQ(scripted.state.notifications.size(), 2u);
    EXPECT_FLOAT_EQ(scripted.state.notifications.at(1).delaySeconds, 2345);
    EXPECT_EQ(scripted.state.notifications.at(2).text, "動画回復");
}

TEST_F(AppLifecycleTest, NoNoticeForUnusedChancesOrSwitchedOffNotices) {
    changePlayer([](PlayerEntity& p) {
        // No talk is in use, so the stamp ahead calls for no notice. The video count below would
        // earn one, but its switch is off.
        p.talkCount = 0;
        p.talkRecoverAt = now() + 600;
        p.tvCount = 1;
        p.tvRecoverAt = now() + 600;
    });
    PlayerSettingEntity setting = game().getPlayerSettingInfo();
    setting.noticeTvCount = false;
    game().setPlayerSettingInfo(setting);
    goBackground();
    EXPECT_TRUE(scripted.state.notifications.empty());

    goForeground();
    changePlayer([](PlayerEntity& p) {
        p.talkCount = 3;
        p.talkRecoverAt = now();  // already refilled
    });
    goBackground();
    EXPECT_EQ(scripted.countCalls("onRegisterNotificationOnce"), 0);
}

TEST_F(AppLifecycleTest, ReturningCatchesUpOnTheItemsDueMeanwhile) {
    room().clearMainSceneItemList();
    // The clock is armed before leaving, so that after 610 s away at least 600 s are overdue.
    game().setAddNextItemTime(now());
    goBackground();
    engine::Clock::getInstance().advanceVirtual(10 + 600);
    goForeground();
    EXPECT_EQ(room().getMainSceneItemNum(), 0);  // until the clock is known
    // The failed time request also ends the wait: the catch-up runs on this tick even without a
    // server time.
    tick();
    EXPECT_EQ(room().getMainSceneItemNum(), 6);
    EXPECT_TRUE(game().serverTimeFailed);  // the table transport answers 404
}

}  // namespace
