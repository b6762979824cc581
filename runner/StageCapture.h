#pragma once

#include <engine/Renderer.h>

#include "ScreenCapture.h"

// Draws the scenes on stage with the engine's renderer and writes them as a PNG.
class StageCapture : public ScreenCapture {
public:
    std::string capture(const std::string& path) override;

private:
    engine::Renderer renderer;
};
