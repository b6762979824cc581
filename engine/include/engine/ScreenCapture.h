#pragma once

#include <functional>
#include <string>

namespace engine {

// Captures the frame drawn at the end of the next tick into a file: JPEG for ".jpg"/".jpeg",
// PNG otherwise; a relative name goes to the writable folder. The callback gets whether the file
// was written and its full path; it runs after that tick's drawing, never inside the call.
class ScreenCapture {
public:
    using Callback = std::function<void(bool succeeded, const std::string& outputFile)>;
    static void captureScreen(Callback callback, const std::string& filename);
};

}  // namespace engine
