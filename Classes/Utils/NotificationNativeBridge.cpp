#include "Utils/NotificationNativeBridge.h"

#include <host/HostActivity.h>

using host::HostActivity;

namespace NativeExt {
namespace {

// The host's mask of notification ids to cancel: the talk refill (1) and the video refill (2).
constexpr int kAllNotifications = 3;

}  // namespace

void NotificationNativeBridge::initNotification() {
    HostActivity::callStaticVoid("onInitNotification", "()V");
}

void NotificationNativeBridge::registerNotificationOnce(float seconds, const char* text, int id) {
    HostActivity::callStaticVoid("onRegisterNotificationOnce", "(FLjava/lang/String;I)V", seconds,
                                 host::utf8(text), id);
}

void NotificationNativeBridge::cancelAll() {
    HostActivity::callStaticVoid("onCancelAll", "(I)V", kAllNotifications);
}

}  // namespace NativeExt
