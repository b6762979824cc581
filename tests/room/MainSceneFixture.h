/*
 * Starts the app against a scripted host, gives the master tables a small fixed world and supplies
 * the helpers that drive a room. Master rows and player columns come first, then loadGame()
 * carries them into the shared GameData object, and enterRoom() hands a room to the director. From
 * there time moves through tick(), advance() and runUntil(), while the helpers look at the running
 * scene, the list of room items and the calls recorded by the host. Waits and expected values in
 * the tests rely on numbers chosen in these rows, such as a fever of 30 seconds.
 */
#pragma once

#include <engine/AssetManager.h>
#include <engine/AudioEngine.h>
#include <engine/Clock.h>
#include <host/ScriptedHost.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/BaseNode.h"
#include "Element/Item.h"
#include "Element/PopupChallengeEventSparvoChance.h"
#include "Element/PopupChallengeEventSparvoChanceByWatchCM.h"
#include "GameFixture.h"
#include "MasterTables.h"
#include "Scene/MainScene.h"
#include "Scene/SparvoChanceScene.h"
#include "Utils/TimeUtil.h"

// The app launched on the built assets and a scripted host, with a small world in the master
// tables: three characters (gauge spans 1000, 2000 and 3000 points), each with its own item and
// four stories at stage 3, one listener item with its event quiz, and the messages the room shows.
// The player is past the tutorial at stage 3, with the first story of character 1 seen, and the
// game state is loaded; tests change the stored columns and loadGame() again, or the record in
// memory, then enterRoom().
class MainSceneFixture : public GameFixture {
protected:
    // The values are the itemId keys of rows filled in SetUp(), so a change here needs the same
    // change there. The enum is unscoped so that a name passes straight as the int that
    // addWaitingItem() takes.
    enum kItem : int { kCharaItem = 1, kListener = 101 };
    // The endings that playVideo() can act out. Cancel is a video that started but gave no reward;
    // Fail is one that did not start.
    enum class Video { Ok, Fail, Cancel };

    // A fatal failure in here keeps the test body from running, so a test can count on the tables
    // being filled and the game being loaded.
    void SetUp() override {
        GameFixture::SetUp();
        engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
        // The host is installed before launch(), so calls made while the app starts already reach
        // this object.
        host::HostActivity::install(&host);
        launch();
        // A constant seed makes draws from the drand48 family repeat from run to run.
        srand48(17);
        ASSERT_TRUE(MasterTables::fillWorld());
        // Tests lean on these values. The rate of 2.0 turns a listener's 100 points into 200 in a
        // fever, the 180 seconds are why tests set the last advertisement 1000 seconds back, and
        // the 10 is the removal at which an interstitial may come.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableSetting, {{{"fever_time", "30"},
                                                                   {"fever_carePointRate", "2.0"},
                                                                   {"fever_itemInterval", "1.0"},
                                                                   {"interstitial_ad_rate", "0.3"},
                                                                   {"interstitial_ad_inerval_sec", "180"},
                                                                   {"interstitial_ad_inerval_num", "10"},
                                                                   {"interstitial_ad_rate_fever", "100"},
                                                                   {"volume_bgm", "0.5"},
                                                                   {"volume_se", "0.8"},
                                                                   {"volume_voice", "1.0"},
                                                                   {"infeed_wait_time", "5"},
                                                                   {"infeed_interval", "120"},
                                                                   {"reviewGrade", "1"}}}));
        std::vector<MasterTables::Row> charas;
        for (const char* id : {"1", "2", "3"}) {
            const std::string n(id);
            // unlockCounts are running totals, and a character's gauge span is the step from the
            // one before: 1000 - 0 = 1000, 3000 - 1000 = 2000, 6000 - 3000 = 3000.
            charas.push_back({{"charaId", n},
                              {"unlockCounts", n == "1"   ? "1000"
                                               : n == "2" ? "3000"
                                                          : "6000"},
                              {"action_repeat_times", "2"},
                              {"csb_back_of_gimmick", "gimmick_0" + n + "_back.csb"},
                              {"csb_front_of_gimmick", "gimmick_0" + n + "_front.csb"},
                              {"image_talkBG", "bg_room_0" + n + ".png"},
                              {"listenerEventRatio", "20"}});
        }
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableChara, charas));
        // Items 1 to 3 belong to the characters with the same number. Row 101 is the listener: its
        // baseCarePoint of 5 is a percentage of the gauge span, and its route 901 has to match the
        // routeId of the second talk below, or its quiz would have no talk to open.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableItem, {{{"itemId", "1"},
                                                                {"rarity", "N"},
                                                                {"baseCarePoint", "10"},
                                                                {"baseRate", "100"},
                                                                {"image", "item_01.csb"}},
                                                               {{"itemId", "2"},
                                                                {"rarity", "N"},
                                                                {"baseCarePoint", "15"},
                                                                {"baseRate", "100"},
                                                                {"movable", "1"},
                                                                {"image", "item_02.csb"}},
                                                               {{"itemId", "3"},
                                                                {"rarity", "N"},
                                                                {"baseCarePoint", "20"},
                                                                {"baseRate", "100"},
                                                                {"image", "item_03.csb"}},
                                                               {{"itemId", "101"},
                                                                {"rarity", "E"},
                                                                {"baseCarePoint", "5"},
                                                                {"baseRate", "10"},
                                                                {"event_sparvo_chance_route_id", "901"},
                                                                {"isAlbum", "1"},
                                                                {"image", "listener_01.csb"}}}));
        std::vector<MasterTables::Row> stories;
        for (int chara = 1; chara <= 3; ++chara) {
            for (int part = 1; part <= 4; ++part) {
                // The ids run from 3 to 14 without a repeat, part by part across the characters.
                // Character 1's second part is 2 + 1 + 3 * 1 = 6, and character 3's last is 2 + 3
                // + 3 * 3 = 14. A test that marks a story as watched depends on this formula.
                stories.push_back({{"storyId", std::to_string(2 + chara + 3 * (part - 1))},
                                   {"storyType", "main"},
                                   {"stageId", "3"},
                                   {"charaId", std::to_string(chara)},
                                   {"part", std::to_string(part)},
                                   {"story_num_text", "第" + std::to_string(part) + "話"},
                                   {"title", "おはなし"}});
            }
        }
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableStory, stories));
        // A quiz talk for the footer's draw and the listener's event talk, one line each.
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalk, {{{"talkId", "1"},
                                                                {"stageId", "3"},
                                                                {"charaId", "1"},
                                                                {"routeId", "101"},
                                                                {"correctAnswer", "A"},
                                                                {"rarity", "1"},
                                                                {"earnedCount", "30"},
                                                                {"type", "N"}},
                                                               {{"talkId", "2"},
                                                                {"stageId", "3"},
                                                                {"charaId", "1"},
                                                                {"routeId", "901"},
                                                                {"correctAnswer", "A"},
                                                                {"rarity", "1"},
                                                                {"earnedCount", "10"},
                                                                {"type", "E"}}}));
        ASSERT_TRUE(MasterTables::fill(sqliteDAO::kTableTalkDetail,
                                       {{{"routeId", "101"}, {"word", "クイズ"}, {"skip_tap", "off"}},
                                        {{"routeId", "901"}, {"word", "イベント"}, {"skip_tap", "off"}}}));
        // The game looks these texts up by id, so the ids are fixed. Texts that tests compare with
        // come from the constants below, which keeps the stored row and the expected value the
        // same.
        ASSERT_TRUE(
            MasterTables::fill(sqliteDAO::kTableWordMessage, {{{"id", "16"}, {"message", kStoreUrl}},
                                                              {{"id", "17"}, {"message", "レビューしてね"}},
                                                              {{"id", "19"}, {"message", "レビューする"}},
                                                              {{"id", "20"}, {"message", "あとで"}},
                                                              {{"id", "21"}, {"message", "今後表示しない"}},
                                                              {{"id", "29"}, {"message", kNoVideo}},
                                                              {{"id", "32"}, {"message", kInfeedLine}},
                                                              {{"id", "37"}, {"message", "おさそい"}}}));
        ASSERT_TRUE(
            MasterTables::fill(sqliteDAO::kTableWordCharaWordTap, {{{"charaId", "1"}, {"word", "こんにちは"}},
                                                                   {{"charaId", "2"}, {"word", "やあ"}},
                                                                   {{"charaId", "3"}, {"word", "どうも"}}}));
        // These columns must be written before loadGame(), which is the step that brings them into
        // game().
        setPlayerColumn("tutorialPhase", "6");
        setPlayerColumn("stageId", "3");
        setPlayerColumn("part", "1");  // the character's first story seen
        setPlayerColumn("isDailyShared", "0");
        loadGame();
    }
    void TearDown() override {
        // The asset root is cleared last, so the base class still has it while it takes the app
        // down.
        GameFixture::TearDown();
        engine::AssetManager::getInstance().setRoot("");
    }

    // Used both as table rows in SetUp() and as expected values in tests.
    static constexpr const char* kStoreUrl = "https://sparvo.example/store";
    static constexpr const char* kNoVideo = "動画がありません";
    static constexpr const char* kInfeedLine = "おすすめが届いたよ";

    // Changes the stored column alone. The record in game() keeps its old value until the next
    // loadGame().
    static void setPlayerColumn(const std::string& column, const std::string& value) {
        PlayerDAO::getInstance()->updateData(column, value);
    }
    GameData& game() const { return *GameData::getInstance(); }
    MainSceneItemData& items() const { return *MainSceneItemData::getInstance(); }
    // Reads the game's own clock, in seconds. Times stored in the player record have to be built
    // from it, because the tests move that clock by hand.
    static long now() { return BKUtils::TimeUtil::getNow(); }
    // The change is made on a copy that is then handed back whole, so fields that belong together,
    // such as talkCount and talkRecoverAt, reach the game in one step.
    void changePlayer(const std::function<void(PlayerEntity&)>& change) {
        PlayerEntity player = game().getPlayerInfo();
        change(player);
        game().setPlayerInfo(player);
    }

    // The game state read from the database, as the boot scene reads it.
    void loadGame() {
        // A failed ASSERT returns from this helper and marks the test as failed, but the caller
        // goes on unless it checks. The game is not marked ready in that case.
        ASSERT_TRUE(game().init());
        game().setReady(true);
    }
    // A new room entered directly, as the boot scene hands over.
    MainScene* enterRoom() {
        // The tick lets the director make the new scene the running one; before it, room() would
        // still answer for the old scene. The pointer returned is not retained, so fetch a new one
        // after each scene change.
        director()->replaceScene(MainScene::createScene(), 0);
        tick();
        return room();
    }
    // Null when no scene runs or when the running one is of another kind, for example after a move
    // to the quiz.
    MainScene* room() const { return dynamic_cast<MainScene*>(SceneKell::getRunningSceneKell()); }
    SparvoChanceScene* quiz() const {
        return dynamic_cast<SparvoChanceScene*>(SceneKell::getRunningSceneKell());
    }
    // Returns -1 without a running scene, so a comparison with a scene type fails instead of
    // reading through null.
    long runningType() const {
        SceneKell* scene = SceneKell::getRunningSceneKell();
        return scene ? scene->getSceneType() : -1;
    }

    // Looks at the direct children of the room's node and keeps those that are items, since
    // buttons and decorations are children there too. Outside a main room the list is empty. The
    // pointers are not retained, so one may not be used after its item has been removed.
    std::vector<Item*> itemNodes() const {
        std::vector<Item*> nodes;
        if (MainScene* scene = room()) {
            for (engine::Node* child : scene->getRoomCsb()->getChildren()) {
                if (auto* item = dynamic_cast<Item*>(child))
                    nodes.push_back(item);
            }
        }
        return nodes;
    }
    // An entry waiting for the room, as the item clock adds it.
    void addWaitingItem(int itemId) { items().addMainSceneItem({-1, 0, 0, itemId, 0, 0, 0}); }
    // Taps the item and plays until the room has removed it.
    bool tend(Item* item) {
        // The tag is read before the tap because the node may be gone by the time the condition is
        // checked. The wait watches the item list, not the node, and gives false if the entry is
        // still there after 1800 steps.
        const int tag = item->getTag();
        tap(item->getTouchArea());
        return runUntil([&] { return !items().hasMainSceneItem(tag); }, 60 * 30);
    }
    // How the host's rewarded video ends, answered as the host answers it. After a video that did
    // not start, the host loads the next one, which the game has asked for.
    void playVideo(Video ending) {
        // Fail answers 103, 100. The others begin with 102 and end with 104, with 105 in between
        // for a reward or 106 for a cancelled video.
        if (ending == Video::Fail) {
            host.answerAd(103);
            host.answerAd(100);
        } else {
            host.answerAd(102);
            host.answerAd(ending == Video::Ok ? 105 : 106);
            host.answerAd(104);
        }
        // Frames are played before returning, so that callers see the state after the game has had
        // a chance to act on the answers.
        tick();
        tick();
    }
    // A running total, so tests take a value beforehand and compare with it.
    int shownFullScreens() const { return host.countCalls("imobileShowFullScreen"); }

    // Installed by address in SetUp(), so it has to outlive the calls the app makes to it. Tests
    // script its answers and read its recorded calls.
    host::ScriptedHost host;
};
