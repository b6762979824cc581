/*
 * Builds JSON snapshots of the room for the runner. of() joins the items found on the scene with
 * the player, fever, stage and refill figures held by the GameData singleton. savedList() instead
 * gives the item list as MainSceneItemData serialises it. Numbers in of() go through ReportNumber,
 * so a non-finite one cannot break the report.
 */
#include "RoomReport.h"

#include "ReportNumber.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Element/Item.h"
#include "Scene/MainScene.h"
#include "Utils/TimeUtil.h"

namespace {

picojson::value items(const MainScene& room) {
    picojson::array list;
    for (const engine::Node* child : room.getRoomCsb()->getChildren()) {
        const auto* item = dynamic_cast<const Item*>(child);
        // Children of other types are passed over; with no items the result is an empty array, not
        // null.
        if (!item)
            continue;
        picojson::object entry;
        entry["name"] = picojson::value(item->getName());
        entry["tag"] = ReportNumber::of(item->getTag());
        entry["id"] = ReportNumber::of(item->getItemEntity().itemId);
        entry["type"] = ReportNumber::of(item->getItemEntity().type);
        entry["x"] = ReportNumber::of(item->getPos().x);
        entry["y"] = ReportNumber::of(item->getPos().y);
        entry["touched"] = picojson::value(item->isTouched());
        list.emplace_back(entry);
    }
    return picojson::value(list);
}

picojson::value chances(int remaining, int max, long refillAt, long refillIn) {
    picojson::object entry;
    entry["remaining"] = ReportNumber::of(remaining);
    entry["max"] = ReportNumber::of(max);
    entry["refillAt"] = ReportNumber::of(static_cast<double>(refillAt));
    entry["refillIn"] = ReportNumber::of(static_cast<double>(refillIn));
    return picojson::value(entry);
}

}  // namespace

picojson::value RoomReport::of(const MainScene& room) {
    GameData* game = GameData::getInstance();
    // Taken once, so both refill countdowns below are measured from the same moment.
    const long now = BKUtils::TimeUtil::getNow();
    const PlayerEntity& player = game->getPlayerInfo();
    const float percent = game->getPointGuagePercent();
    picojson::object report;
    report["items"] = items(room);
    report["carePoint"] = ReportNumber::of(static_cast<double>(player.carePoint));
    report["totalCarePoint"] = ReportNumber::of(static_cast<double>(player.totalCarePoint));
    report["gaugePercent"] = ReportNumber::of(percent);
    report["part"] = ReportNumber::of(player.part);
    // Worked out from the gauge with its fraction cut off, 49.9 counting as 49, and placed beside
    // the stored part so that the two can be compared.
    report["gaugePart"] =
        ReportNumber::of(GameData::getStoryPartFromGaugePercentage(static_cast<int>(percent)));
    picojson::object fever;
    fever["on"] = picojson::value(game->isFever);
    fever["secondsLeft"] = ReportNumber::of(static_cast<double>(room.getFeverSecondsLeft()));
    report["fever"] = picojson::value(fever);
    const StageEntity& stage = game->getStageInfo();
    // The counts are recomputed from the refill clocks, as the room's own timer does every second.
    const int talks = game->getTalkRemainCount();
    // The count has its own statement so that it runs before the refill date and time are read; as
    // arguments of one call their order would be unspecified. The videos below follow the same
    // order.
    report["talk"] =
        chances(talks, stage.talk_max, game->getTalkRecoverDate(), game->getTalkCountRecoverTimeLeft(now));
    const int videos = game->getTvRemainCount();
    report["video"] =
        chances(videos, stage.tv_max, game->getTvRecoverDate(), game->getTvCountRecoverTimeLeft(now));
    report["charaId"] = ReportNumber::of(player.charaId);
    report["stageId"] = ReportNumber::of(player.stageId);
    return picojson::value(report);
}

picojson::value RoomReport::savedList() {
    picojson::value list;
    // The list is turned into text and parsed back, so the report shows the serialised form rather
    // than the live objects.
    engine::parseJson(list, MainSceneItemData::getInstance()->serializeMainSceneItemList());
    return list;
}
