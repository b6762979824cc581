#pragma once

#include <string>

#include "ScreenCapture.h"

namespace engine {
class Node;
}

// A PNG into a folder each time a new scene is on stage (once its transition is over).
class SceneShots {
public:
    SceneShots(ScreenCapture& capture, std::string folder) : capture(capture), folder(std::move(folder)) {}
    void afterFrame();
    int count() const { return taken; }

private:
    ScreenCapture& capture;
    std::string folder;
    const engine::Node* lastScene = nullptr;
    int taken = 0;
};
