#pragma once

#include "DataModel/DAO/ProcessSingleton.h"
#include "DataModel/DAO/StoryEntity.h"

// The story episodes: which one belongs to a character, stage and part, whether the player has
// seen it, and the part number shown to the player. Everything is read fresh on each call.
class StoryData {
public:
    static StoryData* getInstance();

    // The story of that character, stage and part; `story` stays as it was when there is none.
    void getStoryData(int charaId, int stageId, int part, StoryEntity& story);
    // watchedOnly: the story's row must be marked watched; otherwise any row counts.
    bool hasWatchedRecord(int storyId, bool watchedOnly);
    void saveWatchedStory(int storyId);
    // Counts only the parts that have a story, so gaps in the part numbers do not show.
    int getDisplayPartNum(int charaId, int stageId, int part);

private:
    friend class ProcessSingleton<StoryData>;
    StoryData() = default;
};
