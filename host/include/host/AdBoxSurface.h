#pragma once

#include <string>

#include "host/HostSurface.h"

namespace host {

// A test advertisement in a box of the screen (a banner, an in-feed card). Touches pass through to
// the game: the test box leads nowhere.
class AdBoxSurface : public HostSurface {
public:
    AdBoxSurface(const std::string& label, const engine::Rect& rect);

    Level level() const override { return Level::AppView; }
};

}  // namespace host
