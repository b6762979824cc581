/*
 * Builds the album's three lists by joining master rows with what the player has stored, and holds
 * no state of its own. Each list is sorted by albumOrder with a stable sort, so rows of equal
 * order keep the sequence the table gave them. Stories and characters are numbered without gaps,
 * while items are numbered before some are left out. GameData calls these functions, and the item
 * list calls back into GameData for period checks and honour grades, so the game state must exist
 * by then.
 */
#include "Data/AlbumData.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TalkData.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/StoryDAO.h"

namespace {

// The prologue's story row; the opening entry stands for it.
constexpr int kPrologueStoryId = 1;
// A character's own story in the album is the one two ids above it.
constexpr int kCharaStoryIdOffset = 2;

}  // namespace

// The entry has no table row, so it takes storyId 0 and the fixed index 9999, apart from the
// running numbers storyList gives the others. It counts as watched without asking any record.
AlbumStoryDTO AlbumData::openingEntry() {
    AlbumStoryDTO opening;
    opening.index = AlbumStoryDTO::kOpeningIndex;
    opening.storyId = 0;
    opening.title = AlbumStoryDTO::kOpeningTitle;
    opening.watched = true;
    opening.isOpening = true;
    return opening;
}

// When an id occurs twice the later row wins. Text that is not a number reads as 0 through atoi,
// both for the id and for the count.
std::map<int, int> AlbumData::countsById(const RecordList& rows, const std::string& idColumn) {
    std::map<int, int> counts;
    for (const auto& row : rows) {
        const auto id = row.find(idColumn);
        const auto count = row.find("count");
        if (id != row.end() && count != row.end())
            counts[std::atoi(id->second.c_str())] = std::atoi(count->second.c_str());
    }
    return counts;
}

std::vector<AlbumStoryDTO> AlbumData::storyList() {
    std::vector<StoryEntity> stories = StoryDAO::getInstance()->getAllEntityDataList();
    // The prologue goes before numbering, so the remaining stories get indexes from 0 upwards
    // without a gap.
    std::erase_if(stories, [](const StoryEntity& story) { return story.storyId == kPrologueStoryId; });
    std::stable_sort(stories.begin(), stories.end(),
                     [](const StoryEntity& a, const StoryEntity& b) { return a.albumOrder < b.albumOrder; });
    std::vector<AlbumStoryDTO> list;
    StoryData* played = StoryData::getInstance();
    for (const auto& story : stories) {
        AlbumStoryDTO entry;
        entry.index = static_cast<int>(list.size());
        entry.watched = played->hasWatchedRecord(story.storyId, false);
        entry.storyId = story.storyId;
        entry.storyType = story.storyType;
        entry.parentStoryId = story.parentStoryId;
        entry.stageId = story.stageId;
        entry.charaId = story.charaId;
        entry.part = story.part;
        entry.talkRouteId = story.talkRouteId;
        entry.albumOrder = story.albumOrder;
        entry.title = story.title;
        entry.unlockHint = story.unlockHint;
        list.push_back(std::move(entry));
    }
    list.push_back(openingEntry());
    return list;
}

// Starts from the character master, so a character without a player row still gets an entry, with
// reached false and its counts at 0.
std::vector<AlbumHistoryDTO> AlbumData::historyList() {
    std::vector<CharaEntity> charas = CharaDAO::getInstance()->getAllEntityDataList();
    std::map<int, PlayerCharaEntity> reached;
    // emplace keeps the first row of a character and ignores later ones.
    for (const auto& row : PlayerCharaDAO::getInstance()->getAllEntityDataList())
        reached.emplace(row.charaId, row);
    const std::vector<StoryEntity> stories = StoryDAO::getInstance()->getAllEntityDataList();
    std::stable_sort(charas.begin(), charas.end(),
                     [](const CharaEntity& a, const CharaEntity& b) { return a.albumOrder < b.albumOrder; });

    std::vector<AlbumHistoryDTO> list;
    for (const auto& chara : charas) {
        AlbumHistoryDTO entry;
        entry.index = static_cast<int>(list.size());
        entry.charaId = chara.charaId;
        entry.folder_name = chara.folder_name;
        entry.skill_name = chara.skill_name;
        entry.action_repeat_times = chara.action_repeat_times;
        entry.frameOffset = std::atoi(chara.album_initial_display_frame_offset.c_str());
        entry.csb_back_of_gimmick = chara.csb_back_of_gimmick;
        entry.csb_front_of_gimmick = chara.csb_front_of_gimmick;
        entry.image_talkBG = chara.image_talkBG;
        entry.image_historyBG = chara.image_historyBG;
        entry.thumbnail_history = chara.thumbnail_history;
        // Character 1 takes the texts of story 3, character 2 those of story 4. Without such a
        // story both texts stay empty.
        const auto story = std::find_if(stories.begin(), stories.end(), [&](const StoryEntity& s) {
            return s.storyId == chara.charaId + kCharaStoryIdOffset;
        });
        if (story != stories.end()) {
            entry.storyTitle = story->title;
            entry.storyDescription = story->description;
        }
        if (const auto player = reached.find(chara.charaId); player != reached.end()) {
            entry.reached = true;
            entry.elapsedTime = static_cast<int>(player->second.elapsedTime);
            entry.talkCount = player->second.talkCount;
            entry.fanCount = player->second.fanCount;
        }
        // The character's own item shares its id, so charaId serves as the item key. An empty
        // answer turns into 0.
        entry.carePoint =
            std::atoll(ItemDAO::getInstance()->getOneDataById(chara.charaId, "baseCarePoint").c_str());
        list.push_back(std::move(entry));
    }
    return list;
}

// Gathers names, grades and the player's counts once, then walks the sorted items and joins them
// by itemId in memory.
std::vector<AlbumItemDTO> AlbumData::itemList(long now) {
    std::vector<ItemEntity> items = ItemDAO::getInstance()->getAlbumEntityDataList(false);
    std::map<int, std::pair<std::string, std::string>> words;
    for (const auto& row : sqliteDAO::getInstance(sqliteDAO::kTableWordItem)->getAllData()) {
        const auto id = row.find("itemId");
        if (id == row.end())
            continue;
        const auto name = row.find("name");
        const auto description = row.find("description");
        // The first row for an itemId is kept. A missing name or description becomes empty text
        // rather than dropping the row.
        words.emplace(std::atoi(id->second.c_str()),
                      std::make_pair(name == row.end() ? "" : name->second,
                                     description == row.end() ? "" : description->second));
    }
    GameData* game = GameData::getInstance();
    const std::vector<ItemGradeEntity> grades = game->getHonorNameListByType(GameData::kHonorTypeItem);
    // A row in this map is enough to make an item collected, even when its count is 0.
    const std::map<int, int> removals = countsById(PlayerItemDAO::getInstance()->getAllData(), "itemId");
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemEntity& a, const ItemEntity& b) { return a.albumOrder < b.albumOrder; });

    std::vector<AlbumItemDTO> list;
    int index = 0;
    for (const auto& item : items) {
        AlbumItemDTO entry;
        // The index moves on before the period check, so a skipped item leaves a gap: if the
        // second of three is left out, the entries carry 0 and 2.
        entry.index = index++;
        const auto count = removals.find(item.itemId);
        entry.collected = count != removals.end();
        // A collected item stays listed after its period has ended. For the others only dates and
        // weekdays are asked, not care points or app version, so the album can list an item that
        // isUnlocked would still refuse.
        if (!entry.collected && !game->isInLimitedPeriod(now, item, false))
            continue;
        entry.itemId = item.itemId;
        entry.rarity = item.rarity;
        entry.baseCarePoint = item.baseCarePoint;
        entry.thumbnail = item.thumbnail;
        entry.image = item.image;
        if (const auto word = words.find(item.itemId); word != words.end()) {
            entry.name = word->second.first;
            entry.description = word->second.second;
        }
        // The honour depends on the count, so it is looked up only where a count exists.
        if (entry.collected)
            entry.grade = TalkData::getHonor(count->second, GameData::kHonorTypeItem, grades);
        list.push_back(std::move(entry));
    }
    return list;
}
