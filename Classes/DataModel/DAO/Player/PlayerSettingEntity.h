/*
 * Carries the switches, on by default like their columns; id is 0 until loaded.
 */
#pragma once

struct PlayerSettingEntity {
    int id = 0;
    bool bgm = true;
    bool se = true;
    bool voice = true;
    bool noticeTalkCout = true;
    bool noticeTvCount = true;
};
