/*
 * Picks the next quiz talk by a weighted draw and builds the album's talk list. The short
 * overloads supply the current time, the game state's rules and the event ratio, and pass them to
 * the overloads that do the work. The draw filters the talks, turns their rarity into percentage
 * shares and walks these with one random number. The album list joins the talks with the player's
 * play counts and gives each played talk an honor from the grades.
 */
#include "Data/TalkData.h"

#include <engine/Log.h>

#include <algorithm>
#include <map>

#include "Data/AlbumData.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "Utils/MasterUtil.h"
#include "Utils/RandomUtil.h"
#include "Utils/TimeUtil.h"

namespace {

bool isEventTalk(const TalkEntity& talk) {
    return BKUtils::MasterUtil::isSpecialType(talk.type, "E");
}

// NaN fails the range test as well, since comparisons with it are false, and ends as 0. A ratio of
// 120 becomes 100, and -5 becomes 0.
float checkedEventRatio(float eventRatio) {
    if (eventRatio >= 0 && eventRatio <= 100)
        return eventRatio;
    engine::logError("TalkData: event ratio %g is not a percentage; clamped", eventRatio);
    return eventRatio > 100 ? 100 : 0;
}

// The pointer leads into the list given to the draw, so that list must outlive the candidate. The
// share is in percent of all draws.
struct Candidate {
    const TalkEntity* talk;
    double share;
};

}  // namespace

TalkData* TalkData::getInstance() {
    return ProcessSingleton<TalkData>::get();
}

namespace {

// The time is taken once, when the test is made, so all talks of one draw are judged at the same
// moment.
TalkData::UnlockTest unlockedNow() {
    return [now = BKUtils::TimeUtil::getNow()](const CommonUnlockEntity& entry) {
        return GameData::getInstance()->isUnlocked(now, entry, false);
    };
}

}  // namespace

std::string TalkData::getRouteId(int charaId, int stageId) {
    return getRouteId(charaId, stageId, unlockedNow(), GameData::getInstance()->getCharaInfo().eventRatio);
}

std::string TalkData::getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list) {
    return getRouteIdFromTalkEntityList(list, unlockedNow(),
                                        GameData::getInstance()->getCharaInfo().eventRatio);
}

std::vector<AlbumChanceDTO> TalkData::getTalkInfoList() {
    return getTalkInfoList([now = BKUtils::TimeUtil::getNow()](const CommonUnlockEntity& entry) {
        return GameData::getInstance()->isInLimitedPeriod(now, entry, false);
    });
}

std::string TalkData::getRouteId(int charaId, int stageId, const UnlockTest& isUnlocked, float eventRatio) {
    return getRouteIdFromTalkEntityList(TalkDAO::getInstance()->getEntityDataById(charaId, stageId),
                                        isUnlocked, eventRatio);
}

// Event talks together take eventRatio percent of the draws when any is drawable, ordinary talks
// the rest; within a group the chance follows rarity. A talk whose share is zero is never drawn.
std::string TalkData::getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list,
                                                   const UnlockTest& isUnlocked, float eventRatio) {
    // While this flag is set, event talks are left out before their unlock test is even asked.
    const bool eventsBarred = GameData::getInstance()->serverTimeFailed;
    std::vector<const TalkEntity*> drawable;
    double ordinaryTotal = 0;
    double eventTotal = 0;
    for (const auto& talk : list) {
        const bool event = isEventTalk(talk);
        if ((event && eventsBarred) || !isUnlocked(talk))
            continue;
        // The negated form also catches NaN, which a plain "less than 0" would let through. A
        // rarity of exactly 0 is skipped below without a log entry.
        if (!(talk.rarity >= 0))
            engine::logError("TalkData: talk %d has rarity %g; it is not drawn", talk.talkId, talk.rarity);
        if (!(talk.rarity > 0))
            continue;
        drawable.push_back(&talk);
        (event ? eventTotal : ordinaryTotal) += talk.rarity;
    }

    // With ratio 30, one event talk of rarity 2 and ordinary talks of rarity 1 and 3, the shares
    // are 30, 17.5 and 52.5. Without a drawable event talk the ordinary ones divide the full 100.
    const double eventPercent = eventTotal > 0 ? checkedEventRatio(eventRatio) : 0;
    const double ordinaryPercent = ordinaryTotal > 0 ? 100 - eventPercent : 0;
    std::vector<Candidate> candidates;
    for (const TalkEntity* talk : drawable) {
        // Neither division meets a zero total: a talk in drawable has added its own positive
        // rarity to its group.
        const double share = isEventTalk(*talk) ? talk->rarity * eventPercent / eventTotal
                                                : talk->rarity * ordinaryPercent / ordinaryTotal;
        // Drops a group left with 0 percent, such as events at ratio 0, so that the fallback to
        // the last candidate cannot return one of its talks.
        if (share > 0)
            candidates.push_back({talk, share});
    }
    if (candidates.empty())
        return kNoTalkRouteId;

    const int r = BKUtils::RandomUtil::drawPercent();
    // Above the groups' percentages (only event talks, fewer than 100 percent) no talk is drawn.
    if (r > eventPercent + ordinaryPercent)
        return kNoTalkRouteId;
    // With shares 30, 17.5 and 52.5 in this order, a draw of 40 leaves 10 after the first and -7.5
    // after the second, so the second talk is returned.
    double x = r;
    for (const auto& candidate : candidates) {
        x -= candidate.share;
        if (x <= 0)
            return candidate.talk->routeId;
    }
    // Only rounding of the shares leaves x above zero here.
    return candidates.back().talk->routeId;
}

void TalkData::getTalkInfo(const std::string& routeId, TalkEntity& talk) {
    TalkEntity found;
    if (!TalkDAO::getInstance()->getEntityDataById(routeId, found))
        engine::logError("TalkData: no talk has the route id %s", routeId.c_str());
    talk = std::move(found);
}

void TalkData::getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& lines) {
    TalkDetailDAO::getInstance()->getTalkDetailDataList(routeId, TalkDetailDTO::kTalkSceneChance, lines);
}

std::string TalkData::getHonor(int count, int honorType) {
    return getHonor(count, honorType, ItemGradeDAO::getInstance()->getAllEntityDataList(true));
}

// Neighbouring thresholds are compared in list order, so the grades of a type are expected in
// rising order. With thresholds 1, 5 and 10, a count of 7 gets the title of 5; from 10 on no pair
// fits and the last title is returned.
std::string TalkData::getHonor(int count, int honorType, const std::vector<ItemGradeEntity>& grades) {
    std::vector<const ItemGradeEntity*> ofType;
    for (const auto& grade : grades) {
        if (grade.type == honorType)
            ofType.push_back(&grade);
    }
    // Below the lowest threshold nothing has been earned yet, wherever the list places it.
    const auto lowest = std::min_element(ofType.begin(), ofType.end(),
                                         [](const auto* a, const auto* b) { return a->count < b->count; });
    // The empty test must come first: for an empty list, lowest is the end iterator and cannot be
    // read.
    if (ofType.empty() || count < (*lowest)->count)
        return "";
    for (size_t i = 0; i + 1 < ofType.size(); ++i) {
        if (ofType[i]->count <= count && count < ofType[i + 1]->count)
            return ofType[i]->title;
    }
    return ofType.back()->title;
}

std::vector<AlbumChanceDTO> TalkData::getTalkInfoList(const UnlockTest& isInLimitedPeriod) {
    std::vector<TalkEntity> talks = TalkDAO::getInstance()->getAllEntityDataList();
    const std::map<int, int> playsByTalkId =
        AlbumData::countsById(PlayerTalkDAO::getInstance()->getAllData(), "id");
    // Reloaded once here and handed to getHonor, whose two-argument form would ask for a reload at
    // every played talk.
    const std::vector<ItemGradeEntity>& grades = ItemGradeDAO::getInstance()->getAllEntityDataList(true);

    // A stable sort, so talks with equal albumOrder keep the order in which they were read.
    std::stable_sort(talks.begin(), talks.end(),
                     [](const TalkEntity& a, const TalkEntity& b) { return a.albumOrder < b.albumOrder; });
    std::vector<AlbumChanceDTO> list;
    int index = 0;
    for (const auto& talk : talks) {
        AlbumChanceDTO entry;
        // Counted before the skip below, so hidden talks leave gaps: if the second of three is
        // hidden, the list holds indexes 0 and 2.
        entry.index = index++;
        const auto plays = playsByTalkId.find(talk.talkId);
        entry.played = plays != playsByTalkId.end();
        if (!entry.played && !isInLimitedPeriod(talk))
            continue;
        entry.talkId = talk.talkId;
        entry.type = talk.type;
        entry.albumOrder = static_cast<float>(talk.albumOrder);
        entry.title = talk.title;
        entry.description = talk.description;
        entry.earnedCount = talk.earnedCount;
        entry.listIcon = talk.listIcon;
        entry.thumbnail = talk.thumbnail;
        entry.sparvo_image = talk.sparvo_image;
        // Only for a played talk does the iterator point to a count; otherwise it is the end
        // iterator.
        if (entry.played)
            entry.honor = getHonor(plays->second, GameData::kHonorTypeTalk, grades);
        list.push_back(std::move(entry));
    }
    return list;
}
