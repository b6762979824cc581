/*
 * Checks the settings popup: its three switches, the links and the web wall it can open. A test
 * prepares the settings and word tables, then calls open(), which loads the game and shows the
 * popup on a plain scene. Pressing a switch changes the popup's copy, the stored row and the sound
 * volumes, and the tests compare the stored row with what the switch pictures show and what the
 * audio engine recorded. The third link depends on a master setting: it opens either an address or
 * a wall inside the popup.
 */
#include <engine/AudioEngine.h>
#include <engine/Scene.h>
#include <engine/WebView.h>

#include "AlbumFixture.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "Element/PopupSettings.h"
#include "Utils/BuildSettings.h"
#include "Utils/HouseWall.h"
#include "Utils/SoundManager.h"

namespace {

constexpr const char* kRoomMusic = "37252beac35f96e589031bfec0401f5f07106cd2.txt";
// Serves as a current track that differs from the room music, so a test can see that the popup
// starts the room music in its place.
constexpr const char* kStoryMusic = "4824169412d31f1018fb9fb470992132b9d096a1.txt";
// Played as a voice and as an effect alike; only the gain it gets matters to the tests.
constexpr const char* kVoice = "eeb7ef9ae318d36aca3406a322e85f19879d81b8.png";

class PopupSettingsTest : public AlbumFixture {
protected:
    void SetUp() override {
        AlbumFixture::SetUp();
        // The rows 24, 25 and 27 hold the addresses of the first, second and third link, in that
        // order.
        fill(sqliteDAO::kTableWordMessage, {{{"id", "24"}, {"message", "https://sparvo.example/license"}},
                                            {{"id", "25"}, {"message", "https://sparvo.example/terms"}},
                                            {{"id", "27"}, {"message", "https://sparvo.example/apps"}}});
        useWall(false);
    }
    // Writes the whole settings row, volumes included. The volumes 0.5, 0.8 and 1.0 differ, so a
    // gain shows which one was applied. Call it before open(), which loads the game.
    void useWall(bool on) {
        fill(sqliteDAO::kTableSetting, {{{"volume_bgm", "0.5"},
                                         {"volume_se", "0.8"},
                                         {"volume_voice", "1.0"},
                                         {"enable_wall", on ? "1" : "0"}}});
    }
    // The game loaded, a scene of its own running, and the popup built on it.
    PopupSettings* open() {
        initGame();
        scene = runPlainScene();
        PopupSettings* popup = PopupSettings::create();
        EXPECT_NE(popup, nullptr);
        scene->addChild(popup);
        popup->show();
        advance(0.5);
        return popup;
    }
    void storeSetting(bool bgm, bool se, bool voice, bool notice) {
        // Starts from the stored row, so that fields not set here, such as noticeTvCount, keep
        // their values.
        PlayerSettingEntity row = stored();
        row.bgm = bgm, row.se = se, row.voice = voice, row.noticeTalkCout = notice;
        PlayerSettingDAO::getInstance()->updateData(row);
    }
    // Reads through the DAO and not from the popup or GameData, which shows that a change was
    // really saved.
    static PlayerSettingEntity stored() {
        PlayerSettingEntity row;
        PlayerSettingDAO::getInstance()->getEntityData(row);
        return row;
    }
    engine::Node* part(PopupSettings* popup, const std::string& path) {
        return popup->findChild("//comment")->findChild(path);
    }
    // On and off show in the switch picture that is opaque.
    bool looksOn(PopupSettings* popup, const char* row) {
        engine::Node* look =
            popup->findChild("//comment")->getChildByName(row)->getChildByName("node_on_off");
        return look->getChildByName("look_on")->getOpacity() == 255 &&
               look->getChildByName("look_off")->getOpacity() == 0;
    }
    // The switch nodes have the same names in each row, so the path goes through the row first.
    void pressSwitch(PopupSettings* popup, const char* row) {
        tap(popup->findChild("//comment")
                ->getChildByName(row)
                ->getChildByName("node_on_off")
                ->getChildByName("touch"));
        advance(0.6);
    }
    void press(PopupSettings* popup, const char* button) {
        tap(part(popup, button));
        advance(0.6);
    }
    static const engine::AudioEngine::Record& audio() {
        return engine::AudioEngine::getInstance()->getRecord();
    }
    static float musicVolume() { return engine::AudioEngine::getInstance()->getBackgroundMusicVolume(); }
    // Needs at least one effect to have been played, since back() on an empty record is undefined.
    static float lastGain() { return audio().effects.back().gain; }

    engine::Scene* scene = nullptr;
};

// Builds the popup without open(), because the switches and the music must be right before show()
// is ever called. The third row follows noticeTalkCout, stored here as off.
TEST_F(PopupSettingsTest, BuiltWithTheStoredSwitchesShownAtOnceAndTheRoomMusicStarted) {
    storeSetting(true, false, true, false);
    GameData::getInstance()->currentBgmFile = kStoryMusic;
    initGame();
    scene = runPlainScene();
    PopupSettings* popup = PopupSettings::create();
    scene->addChild(popup);
    tick();
    tick();
    EXPECT_TRUE(looksOn(popup, "edit01"));
    EXPECT_FALSE(looksOn(popup, "edit02"));
    EXPECT_FALSE(looksOn(popup, "edit03"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(audio().music, kRoomMusic);
    // With music switched on, the volume comes straight from volume_bgm.
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
}

TEST_F(PopupSettingsTest, MusicOffSilencesTheTrackAndOnRestoresItWithTheRoomMusic) {
    PopupSettings* popup = open();
    const size_t plays = audio().musicPlays.size();
    pressSwitch(popup, "edit01");
    EXPECT_FALSE(stored().bgm);
    EXPECT_FALSE(popup->getSettingCopy().bgm);
    // Off only sets the volume to 0. The number of plays stays the same, since the track isn't
    // stopped.
    EXPECT_FLOAT_EQ(musicVolume(), 0);
    EXPECT_EQ(audio().musicPlays.size(), plays);  // the track runs on, silent
    advance(0.5);
    EXPECT_FALSE(looksOn(popup, "edit01"));

    // Pretends that another track has become current, so switching on has to start the room music
    // and not just raise the volume.
    GameData::getInstance()->currentBgmFile = kStoryMusic;
    pressSwitch(popup, "edit01");
    EXPECT_TRUE(stored().bgm);
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
    EXPECT_EQ(audio().musicPlays.size(), plays + 1);
    EXPECT_EQ(audio().music, kRoomMusic);
    EXPECT_TRUE(looksOn(popup, "edit01"));
}

TEST_F(PopupSettingsTest, TheEffectSwitchAlsoReappliesTheVoiceVolumeOfTheStoredVoiceSwitch) {
    storeSetting(true, true, false, true);
    PopupSettings* popup = open();
    SoundManager::getInstance()->playEffect(kVoice, 1.0f);
    // Voices are silent while the stored voice switch is off.
    PlayerSettingEntity voiceOn = GameData::getInstance()->getPlayerSettingInfo();
    // The switch is turned on through GameData and not by a press. The next voice still plays at
    // gain 0, so changing the setting alone doesn't touch the volume.
    voiceOn.voice = true;
    GameData::getInstance()->setPlayerSettingInfo(voiceOn);
    SoundManager::getInstance()->playVoice(kVoice);
    EXPECT_FLOAT_EQ(lastGain(), 0);

    popup->hide();
    advance(0.5);
    popup->show();  // opening again reads the stored row
    advance(0.5);
    pressSwitch(popup, "edit02");
    EXPECT_FALSE(stored().se);
    // Saving the effect switch writes the popup's whole copy. That copy was read again on
    // reopening, so voice stays on.
    EXPECT_TRUE(stored().voice);
    pressSwitch(popup, "edit02");
    EXPECT_TRUE(stored().se);
    SoundManager::getInstance()->playVoice(kVoice);
    // The effect switch has applied the voice volume too, and the voice now gets volume_voice. The
    // same file played as an effect gets 0.8, so the gain depends on the kind of sound and not on
    // the file.
    EXPECT_FLOAT_EQ(lastGain(), 1.0f);
    SoundManager::getInstance()->playSE(kVoice);
    EXPECT_FLOAT_EQ(lastGain(), 0.8f);
}

TEST_F(PopupSettingsTest, TheNotificationSwitchLeavesTheVideoNoticeAlone) {
    PlayerSettingEntity row = stored();
    // The video notice starts as off, the opposite of the notification switch. If a press wrote
    // both fields, switching back on would turn this one on and show it.
    row.noticeTvCount = false;
    PlayerSettingDAO::getInstance()->updateData(row);
    PopupSettings* popup = open();
    pressSwitch(popup, "edit03");
    EXPECT_FALSE(stored().noticeTalkCout);
    EXPECT_FALSE(stored().noticeTvCount);
    pressSwitch(popup, "edit03");
    EXPECT_TRUE(stored().noticeTalkCout);
    EXPECT_FALSE(stored().noticeTvCount);
}

TEST_F(PopupSettingsTest, SwitchesSurviveARelaunch) {
    PopupSettings* popup = open();
    pressSwitch(popup, "edit01");
    pressSwitch(popup, "edit03");

    relaunch();
    // The asset folder is set again after the relaunch, before open() loads anything.
    engine::AssetManager::getInstance().setRoot(SPARVO_ASSET_DIR);
    // The popup from before the relaunch must not be used any more, so the pointer is replaced.
    // The switches now come from the saved row.
    popup = open();
    EXPECT_FALSE(GameData::getInstance()->getPlayerSettingInfo().bgm);
    EXPECT_TRUE(GameData::getInstance()->getPlayerSettingInfo().se);
    EXPECT_FALSE(GameData::getInstance()->getPlayerSettingInfo().noticeTalkCout);
    EXPECT_FALSE(looksOn(popup, "edit01"));
    EXPECT_TRUE(looksOn(popup, "edit02"));
    EXPECT_FALSE(looksOn(popup, "edit03"));
    // The music volume follows the saved switch from the start, without a press.
    EXPECT_FLOAT_EQ(musicVolume(), 0);
}

TEST_F(PopupSettingsTest, TheLinksOpenTheirWordAddresses) {
    PopupSettings* popup = open();
    press(popup, "//btn_01");
    press(popup, "//btn_02");
    EXPECT_EQ(openedUrls,
              (std::vector<std::string>{"https://sparvo.example/license", "https://sparvo.example/terms"}));
    // The third link leaves by another way than the first two, so it shows up in the scripted
    // system state and not in openedUrls. With the wall turned off, no wall is added to the popup.
    press(popup, "//btn_03");
    EXPECT_EQ(scripted.state.openedUrls, std::vector<std::string>{"https://sparvo.example/apps"});
    EXPECT_EQ(popup->getChildByName("wallScene"), nullptr);
}

TEST_F(PopupSettingsTest, TheCloseButtonHidesThePopupAfterItsAnimation) {
    PopupSettings* popup = open();
    press(popup, "//btn_challenge_2");
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->isVisible());
}

// Each press makes a wall of its own with its own page; once it has slid out it is gone, and so
// is its web view.
TEST_F(PopupSettingsTest, EachWallGoesWithItsWebViewOnceItHasSlidOut) {
    useWall(true);
    PopupSettings* popup = open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(popup, "//btn_03");
        advance(1);
        // The handle keeps the wall alive after the popup has let go of it, so its parent and
        // reference count can still be read.
        engine::RefPtr<Brakell::HouseWall> wall(popup->getChildByName<Brakell::HouseWall*>("wallScene"));
        ASSERT_TRUE(wall);
        EXPECT_TRUE(wall->isVisible());
        EXPECT_EQ(wall->getCategory(), Brakell::HouseWall::kCategoryAction);
        engine::RefPtr<engine::WebView> view(wall->getWebView());
        EXPECT_EQ(view->getLoadedUrls(), std::vector<std::string>{BuildSettings::get().wallUrl});

        tap(wall->findChild("//Button_1"));
        advance(1);
        // The wall has taken itself out of the popup. The second round relies on this, since it
        // looks for its new wall under the same name.
        EXPECT_EQ(popup->getChildByName("wallScene"), nullptr);
        EXPECT_EQ(wall->getParent(), nullptr);
        // Only the test's own handles are left.
        EXPECT_EQ(wall->getReferenceCount(), 1u);
        // The wall is released first, because it holds its web view while it lives. Only then can
        // the count of 1 show that nothing else keeps the view.
        wall = nullptr;
        EXPECT_EQ(view->getReferenceCount(), 1u);
    }
    // With the wall turned on, the third link opens no address outside the game.
    EXPECT_TRUE(scripted.state.openedUrls.empty());
}

}  // namespace
