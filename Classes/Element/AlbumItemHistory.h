#pragma once

#include "Data/AlbumHistoryDTO.h"
#include "Element/AlbumElementData.h"
#include "Element/AlbumItemBase.h"

// A character's cell in the album: unlocked once the player has reached the character.
class AlbumItemHistory : public AlbumItemBase, public AlbumElementData<AlbumHistoryDTO> {
public:
    static AlbumItemHistory* create();
    void setDto(const AlbumHistoryDTO& record) override;

private:
    AlbumItemHistory() : AlbumItemBase("album_btn_history.csb", "off") { initUI(); }
};
