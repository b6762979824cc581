/*
 * Decides which master packages count as installed, by weighing the versions kept in the engine's
 * key/value store against the running app version and the tables in the database. The constructor
 * reads the store, then resets the installed versions in memory when they cannot be relied on.
 * loadSubMaster supplies the server's versions, and updateUserMasterVer copies one of them to the
 * installed side and into the store. Both version arrays are indexed by kMasterType.
 */
#include "Data/SaveData.h"

#include <engine/Log.h>
#include <engine/UserDefault.h>

#include <cstdlib>

#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/SaveFile.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "DataModel/ParseCenter.h"
#include "Utils/CommonNativeBridge.h"

namespace {

struct PackageKey {
    kMasterType type;
    const char* subMasterName;
    const char* key;
    const char* logTag;
};

// The master package itself has no stored version.
const PackageKey kPackageKeys[] = {
    {kMasterTypeApp, "install_app", "masterVer:install_app", "[app]"},
    {kMasterTypeSetting, "setting", "masterVer:setting", "[setting]"},
    {kMasterTypeWord, "word", "masterVer:word", "[word]"},
    {kMasterTypeTalk, "talk", "masterVer:talk", "[talk]"},
    {kMasterTypeStory, "story", "masterVer:story", "[story]"},
};

const char* kAppVersionKey = "userDefaultAppVer:";

// Null for the master package, which has no entry, and for a value outside the enum, so a caller
// must check before using the key.
const PackageKey* packageKeyOf(kMasterType type) {
    for (const auto& package : kPackageKeys) {
        if (package.type == type)
            return &package;
    }
    return nullptr;
}

bool isValidType(kMasterType type) {
    return type >= kMasterTypeMaster && type < kMasterTypeCount;
}

}  // namespace

SaveData::SaveData() {
    appVersion = NativeExt::CommonNativeBridge::getAppVersion();
    playerDAO = PlayerDAO::getInstance();
    // A save that cannot be read is left as it is for the whole run.
    const bool saveUsable = !SaveFile::getInstance()->isUnreadable();
    if (saveUsable)
        playerDAO->updateData("app_ver", appVersion);
    playerSettingDAO = PlayerSettingDAO::getInstance();
    playerCharaDAO = PlayerCharaDAO::getInstance();
    playerItemDAO = PlayerItemDAO::getInstance();
    playerTalkDAO = PlayerTalkDAO::getInstance();
    playerStoryDAO = PlayerStoryDAO::getInstance();
    // Must come before the comparison, which needs the stored app version. On a first launch that
    // reads "0".
    loadUserDefault();
    // After an app update every package counts as not installed and is downloaded again. So does
    // every package when the database lacks a package's table (it was deleted or made anew) while
    // the store kept the versions: else the master package alone would come, at every launch.
    if (userDefaultAppVer != appVersion) {
        // Only the copy in memory is cleared; the store keeps each old version until
        // updateUserMasterVer replaces it.
        userMasterVer.fill(0);
    } else if (saveUsable && !hasPackageTables()) {
        engine::logInfo("SaveData: the database lacks tables of the packages; every package is downloaded");
        userMasterVer.fill(0);
    }
    // -1 means not known yet, unlike the 0 that loadSubMaster gives a package without a row.
    serverMasterVer.fill(-1);
}

bool SaveData::hasPackageTables() const {
    std::vector<sqliteDAO::kTable> tables;
    for (const auto& package : kPackageKeys) {
        const auto filled = ParseCenter::tablesOf(package.type);
        tables.insert(tables.end(), filled.begin(), filled.end());
    }
    return sqliteDAO::hasTables(playerDAO->getDBPath(), tables);
}

// The fill leaves the master package at 0, since no key is read for it. A later call brings the
// stored versions back and so undoes a reset made by the constructor.
void SaveData::loadUserDefault() {
    auto* store = engine::UserDefault::getInstance();
    userMasterVer.fill(0);
    for (const auto& package : kPackageKeys) {
        userMasterVer[package.type] = store->getIntegerForKey(package.key, 0);
        engine::logDebug("userDefaultMasteVer:%s[%d]", package.logTag, userMasterVer[package.type]);
    }
    userDefaultAppVer = store->getStringForKey(kAppVersionKey, "0");
}

// Until this is called after an update, each launch finds the old app version and resets the
// installed versions again.
void SaveData::updateUserDefaultAppVer() {
    engine::UserDefault::getInstance()->setStringForKey(kAppVersionKey, appVersion);
}

// The server version must be known by now: before loadSubMaster it is still -1, and that would be
// stored.
void SaveData::updateUserMasterVer(kMasterType type) {
    const PackageKey* package = packageKeyOf(type);
    if (!package)
        return;
    userMasterVer[type] = serverMasterVer[type];
    engine::UserDefault::getInstance()->setIntegerForKey(package->key, userMasterVer[type]);
}

void SaveData::updateUserMasterVer(kMasterType type, int version) {
    // The check comes first because the type is an array index. The master package passes it: its
    // server version is kept in memory, but nothing is stored.
    if (!isValidType(type))
        return ENGINE_ASSERT_LOG();
    serverMasterVer[type] = version;
    updateUserMasterVer(type);
}

int SaveData::getUserMasterVer(kMasterType type) const {
    return isValidType(type) ? userMasterVer[type] : 0;
}

int SaveData::getServerMasterVer(kMasterType type) const {
    return isValidType(type) ? serverMasterVer[type] : -1;
}

// A row with name "talk" and masterVer "12" sets index 4 to 12. A version that is not a number
// counts as 0, and when a name occurs twice the later row wins.
void SaveData::loadSubMaster() {
    serverMasterVer.fill(0);
    for (const auto& row : sqliteDAO::getInstance(sqliteDAO::kTableSubMaster)->getAllData()) {
        const auto name = row.find("name");
        const auto version = row.find("masterVer");
        if (name == row.end() || version == row.end())
            continue;
        for (const auto& package : kPackageKeys) {
            if (name->second == package.subMasterName)
                serverMasterVer[package.type] = std::atoi(version->second.c_str());
        }
    }
}

// The first fitting row in table order wins, even if an exact match follows. For app version
// "2.1.0" and rows "1.0.0", "0", "2.1.0" the second is taken: "1.0.0" converts to 1 and is passed
// over.
void SaveData::loadBaseDB() {
    const RecordList rows = sqliteDAO::getInstance(sqliteDAO::kTableBase)->getAllData();
    if (rows.empty())
        return engine::logAssertion(__FILE__, "loadBaseDB", 121);
    for (const auto& row : rows) {
        const auto target = row.find("targetVer");
        if (target == row.end())
            continue;
        // "0", an empty text, a non-number or a 0.x version: the row applies to every version.
        if (target->second == appVersion || std::atoi(target->second.c_str()) == 0) {
            appSetting = row;
            return;
        }
    }
    // Without a fitting row, a setting chosen by an earlier call is kept; the first row stands in
    // only when there is none.
    if (appSetting.empty())
        appSetting = rows.front();
}
