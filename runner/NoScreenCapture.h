#pragma once

#include "ScreenCapture.h"

// The capture of a build without the renderer.
class NoScreenCapture : public ScreenCapture {
public:
    std::string capture(const std::string&) override { return "not available in this build (no renderer)"; }
};
