/*
 * Turns one removed room item into care points and books them on the player record, along with the
 * removal history and the care counts.
 */
#include "Data/ItemReward.h"

#include "Data/GameData.h"

int64_t ItemReward::pointsOf(const ItemEntity& item, int64_t unlockCountsInGrade, bool fever,
                             float feverRate) {
    int64_t points = item.baseCarePoint;
    if (GameData::isListenerItem(item)) {
        // A listener with baseCarePoint 5 and a span of 2000 earns 2000 * 0.05 = 100 points.
        points = static_cast<int64_t>(static_cast<float>(unlockCountsInGrade) *
                                      (static_cast<float>(item.baseCarePoint) / 100.0f));
    }
    if (fever)
        points = static_cast<int64_t>(static_cast<float>(points) * feverRate);
    return points;
}

int64_t ItemReward::grant(const ItemEntity& item) {
    GameData* game = GameData::getInstance();
    // Saved before the appearance count is read below, so that a first removal already counts as
    // 1.
    game->saveRemovedItemHistory(item.itemId);
    if (GameData::isListenerItem(item) && game->getListenerAppearanceCount(item.itemId) == 1)
        game->pendingListenerItems.push_back(item);
    const int64_t points = pointsOf(item, game->getUnlockCountsInGrade(), game->isFever,
                                    game->getSettingInfo().fever_carePointRate);
    PlayerEntity player = game->getPlayerInfo();
    player.carePoint += points;
    player.totalCarePoint += points;
    if (!game->isFever)
        ++player.careCount;
    ++player.totalCareCount;
    // With an interval of 10, a careCount of 9 goes to 10 and back to 0.
    if (player.careCount >= game->getCareWordInterval())
        player.careCount = 0;
    game->setPlayerInfo(player);
    return points;
}
