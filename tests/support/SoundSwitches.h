#pragma once

#include <engine/AudioEngine.h>

#include <string>

#include "Data/GameData.h"

// The player's three sound switches, and how often an effect has sounded so far.
inline void setSoundSwitches(bool bgm, bool se, bool voice) {
    PlayerSettingEntity setting = GameData::getInstance()->getPlayerSettingInfo();
    setting.id = 1;
    setting.bgm = bgm;
    setting.se = se;
    setting.voice = voice;
    GameData::getInstance()->setPlayerSettingInfo(setting);
}

inline int effectsPlayed(const std::string& file) {
    int count = 0;
    for (const auto& effect : engine::AudioEngine::getInstance()->getRecord().effects)
        count += effect.file == file;
    return count;
}
