#pragma once

#include <functional>
#include <string>

namespace NativeExt {

// The host's browser, text field, installed-app query, analytics, native dialogs and app version.
// The review dialog answers through the "review answer" entry point. The message box has no answer
// from the host: its callback only runs through cbShowMsgBox.
class CommonNativeBridge {
public:
    // Lets the owner of a dialog callback drop it when the owner goes away.
    using Ticket = unsigned long;

    static void launchBrowser(const char* url);

    static void initTextField(float x, float y, float width, float height, const char* text);
    static void setTextFieldVisible(bool visible);
    static void setTextFieldString(const char* text);
    static std::string getTextFieldString();  // empty without the host method
    static void deleteKeyboard();

    static bool isInstalledApp(const char* packageName);  // false without the host method
    // "major.minor.patch"; empty without the host method.
    static std::string getAppVersion();

    static void sendScreen(const char* name);
    // The value is not passed to the host.
    static void sendEvent(const char* category, const char* action, const char* label, int value);
    static void sendAdbrixScreen(const char* name);
    static void sendAdbrixEvent(const char* name, int value);

    static Ticket showMsgBox(const char* text, std::function<void()> callback);
    static void cbShowMsgBox();
    static void clearMsgBoxCallback(Ticket ticket);

    // A missing third button is passed as empty text.
    static Ticket showReview(std::function<void(int)> callback, const char* title, const char* message,
                             const char* button1, const char* button2, const char* button3 = nullptr);
    static void cbReview(int code);
    static void clearReviewCallback(Ticket ticket);
};

}  // namespace NativeExt
