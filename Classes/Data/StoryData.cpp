/*
 * Answers questions about stories from two sources, StoryDAO for the story records and
 * PlayerStoryDAO for what the player has on record, and keeps no data of its own.
 */
#include "Data/StoryData.h"

#include <engine/Log.h>

#include <algorithm>

#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/StoryDAO.h"

StoryData* StoryData::getInstance() {
    return ProcessSingleton<StoryData>::get();
}

void StoryData::getStoryData(int charaId, int stageId, int part, StoryEntity& out) {
    StoryDAO::getInstance()->getEntityDataById(charaId, stageId, part, out);
}

bool StoryData::hasWatchedRecord(int storyId, bool watchedOnly) {
    const PlayerStoryDAO* played = PlayerStoryDAO::getInstance();
    return watchedOnly ? played->hasWatchedRecord(storyId) : played->hasRecord(storyId);
}

void StoryData::saveWatchedStory(int storyId) {
    // Story ids start at 1; 0 is what an empty story record carries, and must not become a row.
    if (storyId <= 0) {
        engine::logError("StoryData: story id %d cannot be recorded as watched", storyId);
        return;
    }
    PlayerStoryDAO* played = PlayerStoryDAO::getInstance();
    // Looking first avoids a second row for the same story: a known one is updated, a new one
    // added.
    if (played->hasRecord(storyId)) {
        played->updateToWatched(storyId);
    } else {
        played->add(storyId, "0", false, false, false);
    }
}

// One more than the number of stories with a smaller part: with parts 1, 2 and 5, part 5 shows as
// 3.
int StoryData::getDisplayPartNum(int charaId, int stageId, int part) {
    const auto stories = StoryDAO::getInstance()->getEntityDataList(charaId, stageId);
    return 1 +
           static_cast<int>(std::count_if(stories.begin(), stories.end(),
                                          [part](const StoryEntity& story) { return story.part < part; }));
}
