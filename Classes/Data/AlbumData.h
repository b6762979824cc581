#pragma once

#include <map>
#include <string>
#include <vector>

#include "Data/AlbumHistoryDTO.h"
#include "Data/AlbumItemDTO.h"
#include "Data/AlbumStoryDTO.h"
#include "DataModel/DAO/CommonUnlockEntity.h"
#include "DataModel/DAO/Record.h"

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
    // A player table's "count" column by the row's id; rows lacking either column are skipped.
    static std::map<int, int> countsById(const RecordList& rows, const std::string& idColumn);
};
