/*
 * Passes ad-spot requests on to static void methods of the host activity, using the method names
 * and signatures held as constants. StandInHost serves these same constants and reads arguments by
 * position, so their order here must match its handlers.
 */
#include "host/ImobileModule.h"

#include "host/HostActivity.h"

namespace host {

void ImobileModule::registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId) {
    HostActivity::callStaticVoid(kRegisterInline, kRegisterSignature, publisherId, mediaId, spotId);
}

void ImobileModule::registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                           const std::string& spotId) {
    HostActivity::callStaticVoid(kRegisterFullScreen, kRegisterSignature, publisherId, mediaId, spotId);
}

// StandInHost takes the spot id from argument 0 and `visible` from argument 4.
void ImobileModule::showInline(const std::string& spotId, int adType, int horizontalAlign, int verticalAlign,
                               bool visible) {
    HostActivity::callStaticVoid(kShowInline, kShowInlineSignature, spotId, adType, horizontalAlign,
                                 verticalAlign, visible);
}

void ImobileModule::showFullScreen(const std::string& spotId) {
    HostActivity::callStaticVoid(kShowFullScreen, kShowFullScreenSignature, spotId);
}

}  // namespace host
