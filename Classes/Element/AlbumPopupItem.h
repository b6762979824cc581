#pragma once

#include <functional>

#include "Data/AlbumItemDTO.h"
#include "Element/AlbumElementData.h"
#include "Element/AlbumPopupBase.h"

// The card of a listener item, shown by the room when the player collects one: name, points,
// how often the listener came, description, grade, picture and the rare mark.
class AlbumPopupItem : public AlbumPopupBase, public AlbumElementData<AlbumItemDTO> {
public:
    static constexpr const char* kCsbFile = "csb/pelu_UI/res/album_popup_listener.csb";
    static constexpr const char* kSheetFile = "csb/pelu_UI/res/images/people_sprite.plist";
    static constexpr const char* kThumbFrame = "images/people_body_0.png";
    static constexpr const char* kThumbFolder = "csb/material/listener/";

    // Null when the card's scene file cannot be read.
    static AlbumPopupItem* create();
    void showNew(std::function<void()> callback);
    void setDto(const AlbumItemDTO& record) override;

    // Set by the owner; told the card and the button pressed.
    std::function<void(AlbumPopupItem*, kBtn)> itemCallback;

private:
    AlbumPopupItem() = default;
};
