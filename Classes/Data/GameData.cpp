#include "Data/GameData.h"

#include <engine/ProcessState.h>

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
