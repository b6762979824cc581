#pragma once

#include <string>

// Writes a PNG of what the window shows; the renderer supplies the real one.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Empty when the file was written, else why not.
    virtual std::string capture(const std::string& path) = 0;
};
