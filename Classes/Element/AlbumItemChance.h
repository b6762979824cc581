#pragma once

#include "Data/AlbumChanceDTO.h"
#include "Element/AlbumElementData.h"
#include "Element/AlbumItemBase.h"

// A quiz talk's cell in the album: unlocked once played, or at album order 1.
class AlbumItemChance : public AlbumItemBase, public AlbumElementData<AlbumChanceDTO> {
public:
    static AlbumItemChance* create();
    void setDto(const AlbumChanceDTO& record) override;

private:
    AlbumItemChance() : AlbumItemBase("album_btn_chanse.csb", "off") { initUI(); }
};
