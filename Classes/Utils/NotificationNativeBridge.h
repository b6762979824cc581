#pragma once

namespace NativeExt {

// Local notifications of the host: one at a time per id, all cancelled together.
class NotificationNativeBridge {
public:
    static void initNotification();
    static void registerNotificationOnce(float seconds, const char* text, int id);
    static void cancelAll();
};

}  // namespace NativeExt
