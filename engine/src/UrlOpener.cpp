/*
 * Hands addresses to an opener installed through setOpener, and only logs them when none is set.
 */
#include "engine/UrlOpener.h"

#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine {
namespace {

UrlOpener::Opener& currentOpener() {
    static UrlOpener::Opener opener;
    return opener;
}

}  // namespace

void UrlOpener::setOpener(Opener opener) {
    static bool registered = false;
    // The hook clears the flag along with the opener, so the first setOpener after a reset
    // registers it again.
    if (!registered)
        ProcessState::onReset([] {
            currentOpener() = nullptr;
            registered = false;
        });
    registered = true;
    currentOpener() = std::move(opener);
}

void UrlOpener::open(const std::string& url) {
    if (url.empty()) {
        logInfo("engine: no address to open");
        return;
    }
    if (!currentOpener()) {
        logInfo("engine: no URL opener; not opened: %s", url.c_str());
        return;
    }
    auto opener = currentOpener();  // it may replace itself
    opener(url);
}

}  // namespace engine
