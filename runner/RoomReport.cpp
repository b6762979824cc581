/*
 * Gathers the state of a running room into one JSON object. The scene supplies the items and the
 * seconds of fever left, while the GameData singleton supplies the points, the fever flag and the
 * chances; small helpers build the nested parts. Both refill countdowns are worked out from a
 * single reading of the clock.
 */
#include "RoomReport.h"

#include "Data/GameData.h"
#include "Element/Item.h"
#include "Scene/MainScene.h"
#include "Utils/TimeUtil.h"

namespace {

picojson::value number(double value) {
    return picojson::value(value);
}

picojson::value items(const MainScene& room) {
    picojson::array list;
    for (const engine::Node* child : room.getRoomCsb()->getChildren()) {
        // A child that is not an Item casts to null and is left out; a room without items gives an
        // empty array, not null.
        const auto* item = dynamic_cast<const Item*>(child);
        if (!item)
            continue;
        picojson::object entry;
        entry["name"] = picojson::value(item->getName());
        entry["tag"] = number(item->getTag());
        entry["id"] = number(item->getItemEntity().itemId);
        entry["type"] = number(item->getItemEntity().type);
        entry["x"] = number(item->getPos().x);
        entry["y"] = number(item->getPos().y);
        entry["touched"] = picojson::value(item->isTouched());
        list.emplace_back(entry);
    }
    return picojson::value(list);
}

picojson::value chances(int remaining, int max, long refillAt, long refillIn) {
    picojson::object entry;
    entry["remaining"] = number(remaining);
    entry["max"] = number(max);
    entry["refillAt"] = number(static_cast<double>(refillAt));
    entry["refillIn"] = number(static_cast<double>(refillIn));
    return picojson::value(entry);
}

}  // namespace

picojson::value RoomReport::of(const MainScene& room) {
    GameData* game = GameData::getInstance();
    const long now = BKUtils::TimeUtil::getNow();
    const PlayerEntity& player = game->getPlayerInfo();
    const float percent = game->getPointGuagePercent();
    picojson::object report;
    report["items"] = items(room);
    report["carePoint"] = number(static_cast<double>(player.carePoint));
    report["totalCarePoint"] = number(static_cast<double>(player.totalCarePoint));
    report["gaugePercent"] = number(percent);
    report["part"] = number(player.part);
    // The percentage is cut to a whole number first, so 49.9 is looked up as 49. This part follows
    // from the gauge, while the one above is stored with the player, so the two can differ.
    report["gaugePart"] = number(GameData::getStoryPartFromGaugePercentage(static_cast<int>(percent)));
    picojson::object fever;
    fever["on"] = picojson::value(game->isFever);
    fever["secondsLeft"] = number(static_cast<double>(room.getFeverSecondsLeft()));
    report["fever"] = picojson::value(fever);
    const StageEntity& stage = game->getStageInfo();
    // The counts are recomputed from the refill clocks, as the room's own timer does every second.
    const int talks = game->getTalkRemainCount();
    // The count is fetched in a statement of its own because C++ leaves the order of evaluating
    // arguments open: inside this call, the refill date might be read before the recount.
    report["talk"] =
        chances(talks, stage.talk_max, game->getTalkRecoverDate(), game->getTalkCountRecoverTimeLeft(now));
    const int videos = game->getTvRemainCount();
    report["video"] =
        chances(videos, stage.tv_max, game->getTvRecoverDate(), game->getTvCountRecoverTimeLeft(now));
    report["charaId"] = number(player.charaId);
    report["stageId"] = number(player.stageId);
    return picojson::value(report);
}
