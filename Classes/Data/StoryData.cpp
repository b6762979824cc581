#include "Data/StoryData.h"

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
    PlayerStoryDAO* played = PlayerStoryDAO::getInstance();
    if (played->hasRecord(storyId)) {
        played->updateToWatched(storyId);
    } else {
        played->add(storyId, "0", false, false, false);
    }
}
