#pragma once

#include <vector>

#include "Data/AlbumHistoryDTO.h"
#include "Data/AlbumItemDTO.h"
#include "Data/AlbumStoryDTO.h"
#include "DataModel/DAO/CommonUnlockEntity.h"

// The album's lists, read fresh from the master and player tables on every call. The game state
// offers them as its own operations.
class AlbumData {
public:
    // Every story but the prologue's row, by album order, then the opening entry.
    static std::vector<AlbumStoryDTO> storyList();
    // Every character by album order, reached or not.
    static std::vector<AlbumHistoryDTO> historyList();
    // The album items by album order: those collected, and those not yet collected that are inside
    // their limited period at `now`.
    static std::vector<AlbumItemDTO> itemList(long now);

    static AlbumStoryDTO openingEntry();
};
