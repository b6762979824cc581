#pragma once

#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {

class Painter;

// Draws scene trees into pictures in memory: sprites, image views, button faces, texts, layout
// fills and particles, with opacity (passed down to children), visibility,
// local and global z order, anchors, scale, flips and list-view clipping. Design units map onto
// the frame's pixels as show-all does: the whole design area is visible, centred.
//
// Web views are the platform's own views over the game, and the system's surfaces (SurfaceLayer)
// lie over those: the game's frame (its screen capture) never holds them; a renderer for the screen
// as the player sees it draws them over it, each web view its page's picture or, where no browser
// draws the page, a box with its address.
class Renderer {
public:
    enum class Holds { GameFrame, Screen };

    explicit Renderer(Holds holds = Holds::GameFrame);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A picture of frameSize pixels; null when drawing is not possible (logged).
    Image* render(const Node* root, const Size& frameSize, const Size& designSize);
    // The scenes on stage at the view's frame size: the outgoing scene of a fade under the incoming one.
    Image* renderStage();
    // The same for one picture (a capture): the frame itself is handed over, not a copy of it,
    // and the next drawing starts afresh.
    Image* renderStageOnce();
    // What the last frame drawn had to write, in pixels: the floor its cost is measured against.
    long long pixelsWrittenLastFrame() const;

private:
    Image* renderRoots(const std::vector<const Node*>& roots, const Size& frameSize, const Size& designSize);

    Holds _holds;
    bool _handOver = false;
    std::unique_ptr<Painter> _painter;  // kept across frames of one size, so pictures convert once
};

}  // namespace engine
