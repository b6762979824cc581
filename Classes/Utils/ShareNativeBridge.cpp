/*
 * Passes share and save requests to static methods of the host and brings a share's result back.
 * The callback is stored with setCallFunc before a share starts; the answer enters through
 * sparvo_cbShare and reaches it by way of cbShare. There is one slot, so the three share targets
 * answer to the same callback.
 */
#include "Utils/ShareNativeBridge.h"

#include <host/GameEntryPoints.h>
#include <host/HostActivity.h>

#include "Utils/CallbackSlot.h"

using host::HostActivity;
using host::utf8;

namespace NativeExt {
namespace {

// JNI signature for two strings in and void out; it has to match the host's Java declarations.
constexpr const char* kTextImage = "(Ljava/lang/String;Ljava/lang/String;)V";

CallbackSlot<void(int)>& shareSlot() {
    static CallbackSlot<void(int)> slot;
    return slot;
}

}  // namespace

ShareNativeBridge::Ticket ShareNativeBridge::setCallFunc(std::function<void(int)> callback) {
    return shareSlot().set(std::move(callback));
}

void ShareNativeBridge::clearCallFunc(Ticket ticket) {
    shareSlot().clear(ticket);
}

void ShareNativeBridge::cbShare(int code) {
    shareSlot().runOnce(code);
}

void ShareNativeBridge::shareFacebookRun(const char* text, const char* image) {
    HostActivity::callStaticVoid("onShareFacebook", kTextImage, utf8(text), utf8(image));
}

void ShareNativeBridge::shareTwitterRun(const char* text, const char* image) {
    HostActivity::callStaticVoid("onShareTwitter", kTextImage, utf8(text), utf8(image));
}

void ShareNativeBridge::shareLineRun(const char* text, const char* image) {
    HostActivity::callStaticVoid("onShareLine", kTextImage, utf8(text), utf8(image));
}

void ShareNativeBridge::saveImageToPhotos(const char* path) {
    HostActivity::callStaticVoid("onSaveImageToPhotos", "(Ljava/lang/String;)V", utf8(path));
}

}  // namespace NativeExt

// C linkage keeps the symbol name unmangled, so it can be linked by this exact name.
extern "C" void sparvo_cbShare(int code) {
    NativeExt::ShareNativeBridge::cbShare(code);
}
