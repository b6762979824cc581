#pragma once

#include <functional>
#include <string>

#include "host/HostSurface.h"

namespace engine {
class Text;
}

namespace host {

// A test advertisement over the whole screen, as the ad networks show in test mode: its label,
// a close button in the corner and, for a video, the seconds left.
class FullScreenAdSurface : public HostSurface {
public:
    FullScreenAdSurface(const std::string& label, std::function<void()> closed);

    // Shows the seconds left (rounded up) in the corner; below zero hides them.
    void setSecondsLeft(float seconds);

private:
    engine::Text* countdown = nullptr;
};

}  // namespace host
