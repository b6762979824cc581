/*
 * Shows the player's settings and writes each change straight through to the game data. A press on
 * a switch goes from its click listener to a setter, which changes the local copy, stores the
 * whole copy, applies the volume where there is one and plays the switch animation. init runs the
 * same setters with the stored values, so sound and pictures agree with the data before the popup
 * is first shown. The links open pages whose addresses come from the word data, or the app wall.
 */
#include "Element/PopupSettings.h"

#include <engine/ActionTimeline.h>
#include <engine/Log.h>
#include <engine/UrlOpener.h>
#include <engine/Widget.h>

#include <limits>

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Utils/CommonNativeBridge.h"
#include "Utils/HouseWall.h"
#include "Utils/SoundManager.h"
#include "Utils/Util.h"

namespace {

// Keys for the registered buttons. The switches need none, as they carry click listeners of their
// own.
enum kButton : int { kButtonClose = 0, kButtonLicense = 4, kButtonTerm = 5, kButtonBrakel = 6 };

}  // namespace

bool PopupSettings::init() {
    if (!Node::init() || !initWithFile())
        return false;

    initBtn();
    engine::Node* holder = nodeAt("comment");
    addBtnDefaultInfo(kButtonClose, nodeAt("comment/btn_close_node"), "//btn_challenge_2");
    addBtnDefaultInfo(kButtonLicense, holder, "//btn_01");
    addBtnDefaultInfo(kButtonTerm, holder, "//btn_02");
    addBtnDefaultInfo(kButtonBrakel, holder, "//btn_03");
    registerBtnFuncEnded(kButtonClose, [this](engine::Ref* sender, ButtonKell::TouchEventType type) {
        onPressedButtonClose(sender, type);
    });
    registerBtnFuncEnded(kButtonLicense, [this](engine::Ref* sender, ButtonKell::TouchEventType) {
        onPressedButtonLicense(sender);
    });
    registerBtnFuncEnded(kButtonTerm, [this](engine::Ref* sender, ButtonKell::TouchEventType) {
        onPressedButtonTerm(sender);
    });
    registerBtnFuncEnded(kButtonBrakel, [this](engine::Ref* sender, ButtonKell::TouchEventType) {
        onPressedButtonBrakel(sender);
    });

    // Each switch reads the copy when pressed, so a press always turns the stored value over.
    bindSwitch("edit01", [this] { setEnableBGM(!setting.bgm, true); });
    bindSwitch("edit02", [this] { setEnableSE(!setting.se, true); });
    bindSwitch("edit03", [this] { setEnableNotification(!setting.noticeTalkCout, true); });

    // gameData must be set and the copy filled before the setters run, since they write the whole
    // copy back through it. The listeners above read both only when pressed.
    gameData = GameData::getInstance();
    setting = gameData->getPlayerSettingInfo();
    setEnableBGM(setting.bgm, false);
    setEnableSE(setting.se, false);
    setEnableNotification(setting.noticeTalkCout, false);
    return true;
}

engine::Node* PopupSettings::switchLook(const std::string& switchName) const {
    return nodeAt("comment/" + switchName + "/node_on_off");
}

// A missing row or touch area is logged and leaves the other switches working.
void PopupSettings::bindSwitch(const std::string& switchName, std::function<void()> onClick) {
    engine::Node* look = switchLook(switchName);
    auto* touch = look ? look->getChildByName<engine::Widget*>("touch") : nullptr;
    if (!touch)
        return engine::logError("PopupSettings: %s has no switch %s", kCsbFile, switchName.c_str());
    touch->addClickEventListener([onClick = std::move(onClick)](engine::Ref*) { onClick(); });
}

void PopupSettings::show() {
    if (shown)
        return;
    // The copy is read afresh because each setter stores all of it: a stale one would put back old
    // values of fields that have no switch here, such as voice.
    setting = gameData->getPlayerSettingInfo();
    open(nullptr);
}

void PopupSettings::hide() {
    close(nullptr);
}

void PopupSettings::onPressedButtonClose(engine::Ref*, ButtonKell::TouchEventType) {
    hide();
}

void PopupSettings::setEnableBGM(bool on, bool animate) {
    setting.bgm = on;
    gameData->setPlayerSettingInfo(setting);
    SoundManager* sound = SoundManager::getInstance();
    // Off mutes the music and lets it run on: with volume_bgm at 0.6, on sets 0.6 and off sets 0.
    sound->setBackgroundMusicVolume(setting.bgm ? gameData->getSettingInfo().volume_bgm : 0.0f);
    // Music is started only if another file is current, so a press does not restart the room's
    // track from the beginning.
    if (gameData->currentBgmFile != kRoomMusic)
        sound->playBackgroundMusic(kRoomMusic, true);
    doToggleAnimation("edit01", on, animate);
}

void PopupSettings::setEnableSE(bool on, bool animate) {
    setting.se = on;
    gameData->setPlayerSettingInfo(setting);
    const SettingEntity& master = gameData->getSettingInfo();
    SoundManager* sound = SoundManager::getInstance();
    sound->setVolumeSE(setting.se ? master.volume_se : 0.0f);
    // There is no voice switch here: voices follow the stored one.
    sound->setVolumeVoice(setting.voice ? master.volume_voice : 0.0f);
    doToggleAnimation("edit02", on, animate);
}

// Only the talk-refill notification has a switch; the video one keeps its stored value.
void PopupSettings::setEnableNotification(bool on, bool animate) {
    setting.noticeTalkCout = on;
    gameData->setPlayerSettingInfo(setting);
    doToggleAnimation("edit03", on, animate);
}

void PopupSettings::doToggleAnimation(const std::string& switchName, bool on, bool animate) {
    engine::ActionTimeline* timeline =
        BKUtils::Util::doAction(kSwitchFile, on ? "on" : "off", switchLook(switchName), nullptr, false);
    // At the highest speed the timeline reaches its end at once, so init shows the switch in its
    // stored state without the slide.
    if (timeline && !animate)
        timeline->setTimeSpeed(std::numeric_limits<float>::max());
}

void PopupSettings::onPressedButtonLicense(engine::Ref*) {
    engine::UrlOpener::open(WordData::getInstance()->getWord(WordData::kWordLicenseUrl));
}

void PopupSettings::onPressedButtonTerm(engine::Ref*) {
    engine::UrlOpener::open(WordData::getInstance()->getWord(WordData::kWordTermsUrl));
}

// The wall is made only when the settings allow it; otherwise the browser opens a page and no node
// is added.
void PopupSettings::onPressedButtonBrakel(engine::Ref*) {
    if (!gameData->getSettingInfo().enable_wall) {
        NativeExt::CommonNativeBridge::launchBrowser(
            WordData::getInstance()->getWord(WordData::kWordWallOffUrl).c_str());
        return;
    }
    Brakell::HouseWall* wall = Brakell::HouseWall::create(this, Brakell::HouseWall::kCategoryAction);
    if (!wall)
        return;
    // Left in place, every press would keep a full-screen node and its web view until the album
    // closes.
    wall->setOnClosed([wall] { wall->removeFromParent(); });
    wall->show();
}
