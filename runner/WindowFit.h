#pragma once

#include <engine/Geometry.h>

// How the game's picture sits in a window of any size: scaled to fit whole and centred, with bars
// where the aspects differ; and where a window point falls in design units. Window points have
// their origin at the top-left, design points at the bottom-left, as the game expects.
struct WindowFit {
    engine::Size window;  // pixels
    engine::Size frame;   // the picture's pixels
    engine::Size design;  // the design area, shown whole in the frame

    // The picture's place in the window.
    engine::Rect picture() const;
    // The design area's place in the window (inside the picture, which may add bars of its own).
    engine::Rect designArea() const;
    // The point lies on the design area, not on a bar.
    bool covers(const engine::Vec2& windowPoint) const;
    // In design units, held to the design area's edges.
    engine::Vec2 toDesign(const engine::Vec2& windowPoint) const;

    // A window for the frame on a display with `room` free: the frame's size, scaled down to fit.
    static engine::Size windowFor(const engine::Size& frame, const engine::Size& room);
};
