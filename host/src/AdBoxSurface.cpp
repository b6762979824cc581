/*
 * Draws a placeholder advert: a grey box, an amber "Ad" badge near its top left corner and the
 * label across the box.
 */
#include "host/AdBoxSurface.h"

namespace host {

AdBoxSurface::AdBoxSurface(const std::string& label, const engine::Rect& rect) {
    addBox(rect, engine::Color4B{224, 224, 224, 255});
    addBox({rect.origin.x + 8, rect.origin.y + 8, 72, 30}, engine::Color4B{255, 193, 7, 255});
    addLabel("Ad", {rect.origin.x + 8, rect.origin.y + 8, 72, 30}, 18, kInk);
    addLabel(label, rect, 26, engine::Color4B{97, 97, 97, 255});
}

}  // namespace host
