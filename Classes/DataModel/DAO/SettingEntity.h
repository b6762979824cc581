/*
 * Holds the values of the setting row, all zero or off until SettingDAO fills them.
 */
#pragma once

struct SettingEntity {
    int settingId = 0;
    int fever_time = 0;
    float fever_carePointRate = 0;
    float fever_itemInterval = 0;
    int event_fever = 0;
    // Its scale differs from the next two: three in ten is 0.3 here and 30 there.
    float interstitial_ad_rate = 0;      // fraction 0..1
    int interstitial_ad_rate_talk = 0;   // percent
    int interstitial_ad_rate_fever = 0;  // percent
    int interstitial_ad_inerval_sec = 0;
    int interstitial_ad_inerval_num = 0;
    float volume_bgm = 0;
    float volume_se = 0;
    float volume_voice = 0;
    bool enable_wall = false;
    int infeed_wait_time = 0;
    int infeed_interval = 0;
    int reviewGrade = 0;
};
