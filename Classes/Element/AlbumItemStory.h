#pragma once

#include "Data/AlbumStoryDTO.h"
#include "Element/AlbumElementData.h"
#include "Element/AlbumItemBase.h"

// A story's row in the album: unlocked once the story has been seen.
class AlbumItemStory : public AlbumItemBase, public AlbumElementData<AlbumStoryDTO> {
public:
    static AlbumItemStory* create();
    void setDto(const AlbumStoryDTO& record) override;
    void setLock(bool unlocked) override;

private:
    AlbumItemStory() : AlbumItemBase("album_btn_story.csb", "0ff2") { initUI(); }
};
