#pragma once

#include <string>

#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "Element/PopupChanceBase.h"

class GameData;

// The player's settings: switches for music, sound effects and the talk-refill notification,
// each stored in the player-setting row the moment it is pressed and applied to the sound at once,
// and links to the licence page, the terms and the maker's app catalogue (the house-ad wall, or a
// web page when the wall is switched off). Each press of the catalogue link makes a fresh wall,
// which goes again once it has slid out.
class PopupSettings : public PopupChanceBase {
public:
    static constexpr const char* kCsbFile = "pop_edit.csb";
    static constexpr const char* kSwitchFile = "btn_ONoff.csb";
    static constexpr const char* kRoomMusic = "37252beac35f96e589031bfec0401f5f07106cd2.txt";

    ENGINE_CREATE_FUNC(PopupSettings)
    PopupSettings() : PopupChanceBase(kCsbFile) {}
    bool init() override;

    virtual void show();
    virtual void hide();

    void onPressedButtonClose(engine::Ref* sender, ButtonKell::TouchEventType type);
    void setEnableBGM(bool on, bool animate);
    void setEnableSE(bool on, bool animate);
    void setEnableNotification(bool on, bool animate);
    void doToggleAnimation(const std::string& switchName, bool on, bool animate);
    void onPressedButtonLicense(engine::Ref* sender);
    void onPressedButtonTerm(engine::Ref* sender);
    void onPressedButtonBrakel(engine::Ref* sender);

    const PlayerSettingEntity& getSettingCopy() const { return setting; }

private:
    // The switch picture of a row below "comment".
    engine::Node* switchLook(const std::string& switchName) const;
    void bindSwitch(const std::string& switchName, std::function<void()> onClick);

    GameData* gameData = nullptr;
    PlayerSettingEntity setting{-1};
};
