#pragma once

#include <engine/Ref.h>

#include <array>
#include <string>

#include "Data/kMasterType.h"
#include "DataModel/DAO/Record.h"

class PlayerDAO;
class PlayerSettingDAO;
class PlayerCharaDAO;
class PlayerItemDAO;
class PlayerTalkDAO;
class PlayerStoryDAO;

// What the game keeps outside the database: the installed version of each master package and the
// app version that last ran, in the engine's key/value store. Also holds the player table objects
// and the application-setting row chosen for this app version. The game state derives from it.
class SaveData : public engine::Ref {
public:
    SaveData();
    ~SaveData() override = default;

    virtual bool init() { return true; }
    // The installed version of the package becomes the server's; stored for the next launch.
    virtual void updateUserMasterVer(kMasterType type);
    virtual void updateUserMasterVer(kMasterType type, int version);

    void loadUserDefault();
    void updateUserDefaultAppVer();
    // Server versions from the "subMaster" table.
    void loadSubMaster();
    // The "base" row for this app version.
    void loadBaseDB();

    const std::string& getAppVersion() const { return appVersion; }
    const std::string& getUserDefaultAppVer() const { return userDefaultAppVer; }
    int getUserMasterVer(kMasterType type) const;
    int getServerMasterVer(kMasterType type) const;
    const Record& getAppSetting() const { return appSetting; }

protected:
    PlayerDAO* playerDAO;
    PlayerSettingDAO* playerSettingDAO;
    PlayerCharaDAO* playerCharaDAO;
    PlayerItemDAO* playerItemDAO;
    PlayerTalkDAO* playerTalkDAO;
    PlayerStoryDAO* playerStoryDAO;

    Record appSetting;
    std::string appVersion;
    std::string userDefaultAppVer;
    std::array<int, kMasterTypeCount> userMasterVer{};
    std::array<int, kMasterTypeCount> serverMasterVer{};

private:
    // Every table that the packages with a stored version (app to story) fill is in the database.
    bool hasPackageTables() const;
};
