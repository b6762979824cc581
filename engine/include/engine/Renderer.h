#pragma once

#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {

class Painter;

// Draws scene trees into pictures in memory: sprites, image views, button faces, texts, layout
// fills, particles and web-view boxes, with opacity (passed down to children), visibility,
// local and global z order, anchors, scale, flips and list-view clipping. Design units map onto
// the frame's pixels as show-all does: the whole design area is visible, centred.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A picture of frameSize pixels; null when drawing is not possible (logged).
    Image* render(const Node* root, const Size& frameSize, const Size& designSize);
    // The scenes on stage at the view's frame size: the outgoing scene of a fade under the incoming one.
    // What the game's own screen capture sees.
    Image* renderStage();
    // What the player sees: the stage with the system's surfaces over it (SurfaceLayer).
    Image* renderScreen();

private:
    Image* renderOnView(bool withSurfaces);
    // Each layer's nodes are ordered by global z among themselves and drawn over the layers before.
    Image* renderLayers(const std::vector<std::vector<const Node*>>& layers, const Size& frameSize,
                        const Size& designSize);

    std::unique_ptr<Painter> _painter;  // kept across frames of one size, so pictures convert once
};

}  // namespace engine
