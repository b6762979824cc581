#pragma once

#include <string>

namespace host {

// The i-mobile ad kit's engine module: registers inline (banner) and full-screen spots and shows them.
// It reaches the kit's side of the host through the same static-method lookup as the game's bridges.
class ImobileModule {
public:
    // Enumerations of the kit, passed through as numbers.
    static constexpr int kAdTypeBanner = 1;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignBottom = 0;

    static void registerSpotInline(const std::string& publisherId, const std::string& mediaId,
                                   const std::string& spotId);
    static void registerSpotFullScreen(const std::string& publisherId, const std::string& mediaId,
                                       const std::string& spotId);
    static void showInline(const std::string& spotId, int adType, int horizontalAlign, int verticalAlign,
                           bool visible);
    static void showFullScreen(const std::string& spotId);

    static constexpr const char* kRegisterInline = "imobileRegisterSpotInline";
    static constexpr const char* kRegisterFullScreen = "imobileRegisterSpotFullScreen";
    static constexpr const char* kRegisterSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kShowInline = "imobileShowInline";
    static constexpr const char* kShowInlineSignature = "(Ljava/lang/String;IIIZ)V";
    static constexpr const char* kShowFullScreen = "imobileShowFullScreen";
    static constexpr const char* kShowFullScreenSignature = "(Ljava/lang/String;)V";
};

}  // namespace host
