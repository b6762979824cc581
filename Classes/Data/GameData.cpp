#include "Data/GameData.h"

#include <engine/ProcessState.h>

#include "DataModel/DAO/Player/PlayerSettingDAO.h"

GameData* GameData::getInstance() {
    static GameData* instance = nullptr;
    if (!instance) {
        instance = new GameData();
        engine::ProcessState::onReset([] {
            delete instance;
            instance = nullptr;
        });
    }
    return instance;
}

void GameData::setPlayerSettingInfo(const PlayerSettingEntity& info) {
    playerSettingInfo = info;
    PlayerSettingDAO::getInstance()->updateData(playerSettingInfo);
}
