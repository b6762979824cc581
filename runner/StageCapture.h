#pragma once

#include <engine/Renderer.h>

#include "ScreenCapture.h"

// Draws what the player sees, the scenes on stage with the web views and the system's surfaces over
// them, and writes it as a PNG.
class StageCapture : public ScreenCapture {
public:
    std::string capture(const std::string& path) override;

private:
    engine::Renderer renderer{engine::Renderer::Holds::Screen};
};
