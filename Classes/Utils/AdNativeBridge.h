#pragma once

#include <functional>

namespace NativeExt {

// Rewarded video (AdStir) and the in-feed ad (i-mobile) of the host activity. The host reports the
// video's state through the "ad state" entry point, one code per change.
class AdNativeBridge {
public:
    // Stays until replaced; receives every code.
    static void setAdCallBack(std::function<void(int)> callback);
    static void cbAd(int code);

    // Nothing to do on this platform; the callers still call them where the app needs them.
    static void initAdstirVideo() {}
    static void registerTextPopup() {}
    static void registerImobileNative() {}

    static void loadAdstirVideo(float unused);
    static void showAdstirVideo();
    static void showImobileNative();
    static void hideImobileNative();
};

}  // namespace NativeExt
