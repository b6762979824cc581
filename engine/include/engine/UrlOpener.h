#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens an address outside the game (a store page, a web page) the way the platform does. The
// engine never fetches the address itself: the platform layer installs the opener, and without one
// an address goes only to the log.
class UrlOpener {
public:
    using Opener = std::function<void(const std::string& url)>;

    // Empty removes the opener; a simulated next launch starts without one.
    static void setOpener(Opener opener);
    // An empty address is not handed on.
    static void open(const std::string& url);
};

}  // namespace engine
