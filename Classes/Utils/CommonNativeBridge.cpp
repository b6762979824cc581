/*
 * Passes requests for browser, text field, analytics and dialogs to static methods of the host
 * activity, each named together with its JNI signature. Most calls are one-way, and the queries
 * return a fallback value when the host has no such method. The two dialogs store their callback
 * in a slot of their own and return a ticket, which the owner later uses to withdraw that
 * callback.
 */
#include "Utils/CommonNativeBridge.h"

#include <host/GameEntryPoints.h>
#include <host/HostActivity.h>

#include "Utils/CallbackSlot.h"

using host::HostActivity;
using host::utf8;

namespace NativeExt {
namespace {

// JNI signature of a method that takes one String and returns nothing. A signature must match the
// arguments passed with it in number, order and type.
constexpr const char* kText = "(Ljava/lang/String;)V";

// Separate from the message box slot, so opening one kind of dialog does not displace the callback
// of the other.
CallbackSlot<void(int)>& reviewSlot() {
    static CallbackSlot<void(int)> slot;
    return slot;
}

CallbackSlot<void()>& msgBoxSlot() {
    static CallbackSlot<void()> slot;
    return slot;
}

}  // namespace

void CommonNativeBridge::launchBrowser(const char* url) {
    HostActivity::callStaticVoid("onLaunchBrowser", kText, utf8(url));
}

void CommonNativeBridge::initTextField(float x, float y, float width, float height, const char* text) {
    // Each F stands for one float, here x, y, width and height in this order, followed by the
    // text.
    HostActivity::callStaticVoid("initTextField", "(FFFFLjava/lang/String;)V", x, y, width, height,
                                 utf8(text));
}

void CommonNativeBridge::setTextFieldVisible(bool visible) {
    HostActivity::callStaticVoid("setTextFieldVisible", "(Z)V", visible);
}

void CommonNativeBridge::setTextFieldString(const char* text) {
    HostActivity::callStaticVoid("setTextFieldString", kText, utf8(text));
}

std::string CommonNativeBridge::getTextFieldString() {
    return HostActivity::callStatic("getTextFieldString", "()Ljava/lang/String;", std::string());
}

void CommonNativeBridge::deleteKeyboard() {
    HostActivity::callStaticVoid("deleteKeyboard", "()V");
}

bool CommonNativeBridge::isInstalledApp(const char* packageName) {
    // Z is the JNI code for boolean; the false before the argument is the fallback result.
    return HostActivity::callStatic("isInstalledApp", "(Ljava/lang/String;)Z", false, utf8(packageName));
}

std::string CommonNativeBridge::getAppVersion() {
    return HostActivity::callStatic("getVerString", "()Ljava/lang/String;", std::string());
}

void CommonNativeBridge::sendScreen(const char* name) {
    HostActivity::callStaticVoid("sendScreen", kText, utf8(name));
}

void CommonNativeBridge::sendEvent(const char* category, const char* action, const char* label, int) {
    // Three texts only: the signature has no place for the int.
    HostActivity::callStaticVoid("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                 utf8(category), utf8(action), utf8(label));
}

void CommonNativeBridge::sendAdbrixScreen(const char* name) {
    HostActivity::callStaticVoid("sendAdbrixScreen", kText, utf8(name));
}

void CommonNativeBridge::sendAdbrixEvent(const char* name, int value) {
    HostActivity::callStaticVoid("sendAdbrixEvent", "(Ljava/lang/String;I)V", utf8(name), value);
}

CommonNativeBridge::Ticket CommonNativeBridge::showMsgBox(const char* text, std::function<void()> callback) {
    // The callback replaces that of an earlier message box, whose ticket then no longer clears
    // anything.
    const Ticket ticket = msgBoxSlot().set(std::move(callback));
    HostActivity::callStaticVoid("showMsg", kText, utf8(text));
    return ticket;
}

void CommonNativeBridge::cbShowMsgBox() {
    // The slot is emptied before the callback runs, so a second call without a new message box
    // does nothing.
    msgBoxSlot().runOnce();
}

void CommonNativeBridge::clearMsgBoxCallback(Ticket ticket) {
    msgBoxSlot().clear(ticket);
}

CommonNativeBridge::Ticket CommonNativeBridge::showReview(std::function<void(int)> callback,
                                                          const char* title, const char* message,
                                                          const char* button1, const char* button2,
                                                          const char* button3) {
    // Stored before the host is called, so an answer given during that call already finds its
    // callback.
    const Ticket ticket = reviewSlot().set(std::move(callback));
    HostActivity::callStaticVoid(
        "showMsgReview",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        utf8(title), utf8(message), utf8(button1), utf8(button2), utf8(button3));
    return ticket;
}

void CommonNativeBridge::cbReview(int code) {
    // Runs the callback once and empties the slot first, so the callback may open the next review
    // dialog without its new callback being wiped afterwards.
    reviewSlot().runOnce(code);
}

void CommonNativeBridge::clearReviewCallback(Ticket ticket) {
    // Only the latest ticket clears the slot: after dialogs with tickets 3 and 4, clearing with 3
    // leaves the callback of 4 in place.
    reviewSlot().clear(ticket);
}

}  // namespace NativeExt

// C linkage keeps the plain symbol name, without C++ name mangling, and the code is passed on
// unchanged.
extern "C" void sparvo_cbReview(int code) {
    NativeExt::CommonNativeBridge::cbReview(code);
}
