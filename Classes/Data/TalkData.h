#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Data/AlbumChanceDTO.h"
#include "Data/TalkDetailDTO.h"
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/TalkEntity.h"

// The quiz talks: which one to play next (a weighted draw), a talk's record and lines, its honor
// and the album's talk list. Everything is read fresh on each call.
class TalkData {
public:
    // Whether a row's unlock conditions hold at the moment the caller has in mind.
    using UnlockTest = std::function<bool(const CommonUnlockEntity&)>;

    // The route id that stands for "no talk".
    static constexpr const char* kNoTalkRouteId = "0";

    static TalkData* getInstance();
    virtual ~TalkData() = default;

    // The talks of the stage for this character and every earlier one, drawn from with the game
    // state's unlock rules at the current time and the current character's event ratio.
    virtual std::string getRouteId(int charaId, int stageId);
    std::string getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list);
    // The same draws with the unlock test and the event ratio (the percentage of draws that event
    // talks take when one is drawable) given by the caller.
    std::string getRouteId(int charaId, int stageId, const UnlockTest& isUnlocked, float eventRatio);
    std::string getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list,
                                             const UnlockTest& isUnlocked, float eventRatio);

    // `talk` is reset to an empty record when no talk has that route.
    void getTalkInfo(const std::string& routeId, TalkEntity& talk);
    // Appends every line of the route.
    void getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& lines);

    // The title of the grade of that type reached with `count` plays; empty below the lowest grade.
    std::string getHonor(int count, int honorType);
    static std::string getHonor(int count, int honorType, const std::vector<ItemGradeEntity>& grades);

    // By album order; a talk not yet played is listed only inside its limited period.
    std::vector<AlbumChanceDTO> getTalkInfoList();
    std::vector<AlbumChanceDTO> getTalkInfoList(const UnlockTest& isInLimitedPeriod);

protected:
    TalkData() = default;

private:
    friend class ProcessSingleton<TalkData>;
};
