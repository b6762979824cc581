#pragma once

#include <array>

#include "Data/AlbumChanceDTO.h"
#include "Element/PopupAlbumDetail.h"

namespace engine {
class Widget;
}

// A quiz talk's detail in the album: its thumbnail, title, points and description. Tapping the
// thumbnail zooms to the talk's picture, with sparkles; tapping the picture zooms back.
class PopupAlbumChance : public PopupAlbumDetail {
public:
    static constexpr const char* kCsbFile = "pop_album_chanse.csb";

    ENGINE_CREATE_FUNC(PopupAlbumChance)
    PopupAlbumChance() : PopupAlbumDetail(kCsbFile) {}

    void show(const AlbumChanceDTO& record, std::function<void()> unused);
    const AlbumChanceDTO& getDto() const { return dto; }
    bool isZoomed() const { return zoomed; }

    void onTappedThumbnail();
    void onTappedPicture();
    void onPressedButtonShare();

protected:
    void setUp() override;
    void onPressedButtonAction() override { onPressedButtonShare(); }

private:
    void setParticlesVisible(bool visible);
    engine::Widget* thumbnail() const;
    engine::Widget* picture() const;

    AlbumChanceDTO dto;
    bool zoomed = false;
    std::array<engine::Node*, 4> particles{};
};
