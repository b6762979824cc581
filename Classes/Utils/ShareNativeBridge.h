#pragma once

#include <functional>

namespace NativeExt {

// Sharing a text and an image file to Facebook, Twitter and LINE, and saving an image to the photo
// library. The host answers a share through the "share result" entry point.
class ShareNativeBridge {
public:
    using Ticket = unsigned long;

    // Answered once, then emptied. An owner that goes away before the answer clears with its ticket.
    static Ticket setCallFunc(std::function<void(int)> callback);
    static void clearCallFunc(Ticket ticket);
    static void cbShare(int code);

    static void shareFacebookRun(const char* text, const char* image);
    static void shareTwitterRun(const char* text, const char* image);
    static void shareLineRun(const char* text, const char* image);
    static void saveImageToPhotos(const char* path);
};

}  // namespace NativeExt
