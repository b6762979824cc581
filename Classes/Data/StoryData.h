#pragma once

#include "DataModel/DAO/StoryEntity.h"

template <class T>
class ProcessSingleton;

// The story records of the master data and what the player has seen of them.
class StoryData {
public:
    static StoryData* getInstance();

    // The story of that character, stage and part; `out` stays untouched when there is none.
    void getStoryData(int charaId, int stageId, int part, StoryEntity& out);
    // With `watchedOnly`, whether the player has watched the story; otherwise whether the player
    // has any record of it.
    bool hasWatchedRecord(int storyId, bool watchedOnly);
    void saveWatchedStory(int storyId);
    // Counts only the parts that have a story, so gaps in the part numbers do not show.
    int getDisplayPartNum(int charaId, int stageId, int part);

private:
    friend class ProcessSingleton<StoryData>;
    StoryData() = default;
};
