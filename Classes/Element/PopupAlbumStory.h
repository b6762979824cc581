#pragma once

#include "Data/AlbumStoryDTO.h"
#include "Element/PopupAlbumDetail.h"

// A story's detail in the album, with the button that replays it.
class PopupAlbumStory : public PopupAlbumDetail {
public:
    static constexpr const char* kCsbFile = "pop_album_story.csb";

    ENGINE_CREATE_FUNC(PopupAlbumStory)
    PopupAlbumStory() : PopupAlbumDetail(kCsbFile) {}
    // `play` runs at most once, when the play button is pressed.
    void show(const AlbumStoryDTO& record, std::function<void()> play);
    const AlbumStoryDTO& getDto() const { return dto; }

    void onPressedButtonPlay();

protected:
    void setUp() override { bindButtons(); }
    void onPressedButtonAction() override { onPressedButtonPlay(); }

private:
    AlbumStoryDTO dto;
    std::function<void()> playCallback;
};
