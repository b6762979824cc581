#pragma once

#include "Data/AlbumHistoryDTO.h"
#include "DataModel/DAO/ItemEntity.h"
#include "Element/PopupAlbumDetail.h"

// A character's detail in the album: its history picture, name, points and story, and the
// character between its two gimmicks, frozen on one frame until the photo is tapped, which plays
// them (and a second tap freezes them again).
class PopupAlbumHistory : public PopupAlbumDetail {
public:
    static constexpr const char* kCsbFile = "pop_album_history.csb";

    ENGINE_CREATE_FUNC(PopupAlbumHistory)
    PopupAlbumHistory() : PopupAlbumDetail(kCsbFile) {}

    void show(const AlbumHistoryDTO& record, std::function<void()> unused);
    const AlbumHistoryDTO& getDto() const { return dto; }
    bool isAnimating() const { return animating; }

    void initializeDisplay();
    void onPressedCharacterPhoto();
    void onPressedButtonShare();

    engine::Node* getCharaRoot() const { return charaRoot; }
    engine::Node* getBackGimmick() const { return backGimmick; }
    engine::Node* getCharaNode() const { return charaNode; }
    engine::Node* getFrontGimmick() const { return frontGimmick; }

protected:
    void setUp() override;
    void onPressedButtonAction() override { onPressedButtonShare(); }
    void onHidden() override;

private:
    engine::Node* addPart(const std::string& file);

    AlbumHistoryDTO dto;
    ItemEntity item;
    bool animating = false;
    engine::Node* charaRoot = nullptr;
    engine::Node* backGimmick = nullptr;  // children of charaRoot, or null when their file is missing
    engine::Node* charaNode = nullptr;
    engine::Node* frontGimmick = nullptr;
};
