/*
 * Forwards ad requests to static methods of the host activity and brings the host's answers back.
 * A callback stored through setAdCallBack waits in one process-wide slot, and sparvo_cbAd passes
 * each code the host reports through cbAd to that slot.
 */
#include "Utils/AdNativeBridge.h"

#include <host/GameEntryPoints.h>
#include <host/HostActivity.h>

#include "Utils/CallbackSlot.h"

namespace NativeExt {
namespace {

CallbackSlot<void(int)>& adSlot() {
    static CallbackSlot<void(int)> slot;
    return slot;
}

}  // namespace

void AdNativeBridge::setAdCallBack(std::function<void(int)> callback) {
    adSlot().set(std::move(callback));
}

void AdNativeBridge::cbAd(int code) {
    // The slot keeps its callback after running it, because one video can report several codes; a
    // code that arrives with no callback set is dropped.
    adSlot().run(code);
}

void AdNativeBridge::loadAdstirVideo(float) {
    host::HostActivity::callStaticVoid("loadAdstirVideo", "()V");
}

void AdNativeBridge::showAdstirVideo() {
    host::HostActivity::callStaticVoid("showAdstirVideo", "()V");
}

void AdNativeBridge::showImobileNative() {
    host::HostActivity::callStaticVoid("showImobileNative", "()V");
}

void AdNativeBridge::hideImobileNative() {
    host::HostActivity::callStaticVoid("hideImobileNative", "()V");
}

}  // namespace NativeExt

extern "C" void sparvo_cbAd(int code) {
    NativeExt::AdNativeBridge::cbAd(code);
}
