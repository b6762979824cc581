/*
 * Places the frame in a window by nesting one fit in another: the picture is fitted to the window,
 * the design area to the picture, and window points are mapped back through that second rectangle.
 * Everything is worked out from the three sizes on each call, with nothing cached.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cmath>

namespace {

// `inner` scaled to fit whole into `outer`, centred.
engine::Rect fitted(const engine::Size& inner, const engine::Rect& outer) {
    if (inner.width <= 0 || inner.height <= 0)
        return outer;
    // The smaller ratio wins so that neither side overflows: 1280x720 into 1000x1000 gives
    // 0.78125, so 1000x562.5 with 218.75 left above and below.
    const float scale = std::min(outer.size.width / inner.width, outer.size.height / inner.height);
    const float width = inner.width * scale;
    const float height = inner.height * scale;
    return {outer.origin.x + (outer.size.width - width) / 2,
            outer.origin.y + (outer.size.height - height) / 2, width, height};
}

}  // namespace

engine::Rect WindowFit::picture() const {
    return fitted(frame, engine::Rect(0, 0, window.width, window.height));
}

engine::Rect WindowFit::designArea() const {
    // The frame shows the design area whole too, so fitting it into the picture fits it into the window.
    return fitted(design, picture());
}

bool WindowFit::covers(const engine::Vec2& windowPoint) const {
    return designArea().containsPoint(windowPoint);
}

engine::Vec2 WindowFit::toDesign(const engine::Vec2& windowPoint) const {
    const engine::Rect area = designArea();
    if (area.size.width <= 0 || area.size.height <= 0)
        return {};
    const float scale = area.size.width / design.width;
    const float x = (windowPoint.x - area.origin.x) / scale;
    const float fromTop = (windowPoint.y - area.origin.y) / scale;
    // One scale serves both axes because the fit keeps the aspect; y is flipped from top-down to
    // bottom-up, and a point on a bar lands on the nearest edge.
    return {std::clamp(x, 0.0f, design.width), std::clamp(design.height - fromTop, 0.0f, design.height)};
}

engine::Size WindowFit::windowFor(const engine::Size& frame, const engine::Size& room) {
    if (frame.width <= 0 || frame.height <= 0 || room.width <= 0 || room.height <= 0)
        return frame;
    // The 1.0 keeps a small frame from being enlarged: 1920x1080 with 1280x1000 free gives 2/3, so
    // 1280x720.
    const float scale = std::min({1.0f, room.width / frame.width, room.height / frame.height});
    return {std::round(frame.width * scale), std::round(frame.height * scale)};
}
