/*
 * In-memory copy of one player row, whose defaults hold until a reader fills it. The default id of
 * 0 differs from the stored row's id 1, so a record that was never filled can be told from a
 * loaded one.
 */
#pragma once

#include <cstdint>
#include <string>

// The player row. The room items (mainSceneItems) travel apart from the record.
struct PlayerEntity {
    int id = 0;
    int charaId = 0;
    int nextCharaId = 0;
    int stageId = 0;
    int part = 0;
    long nextAddItemTime = 0;
    // Fixed at 64 bits, because the width of long depends on the platform.
    int64_t carePoint = 0;
    int64_t totalCarePoint = 0;
    int lastRank = 0;
    int talkCount = 0;
    int tvCount = 0;
    int tvTotalCount = 0;
    int careCount = 0;
    int totalCareCount = 0;
    std::string app_ver;
    std::string old_app_ver;
    long firstPlayedAt = 0;
    long lastPlayedAt = 0;
    int tutorialPhase = 0;
    bool foxFlg = false;
    long talkRecoverAt = 0;
    long tvRecoverAt = 0;
    long lastAdDisplayedAt = 0;
    bool isDailyShared = false;
    long dailyShareRecoverAt = 0;
    int eventFeverVer = 0;
    bool isReview = false;
    bool notReview = false;
};
