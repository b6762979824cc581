#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

enum class ResolutionPolicy { ShowAll };

// The drawing surface. Headless: it only knows its frame size (pixels) and the design resolution.
class GLView : public Ref {
public:
    static GLView* create(const std::string& name);  // frame size from setDefaultFrameSize
    static void setDefaultFrameSize(const Size& size);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    const std::string& getName() const { return _name; }
    const Size& getFrameSize() const { return _frameSize; }
    void setFrameSize(const Size& size) { _frameSize = size; }
    // Show-all keeps the whole design area visible, so the window in design units is the design size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    float getScale() const;  // frame pixels per design unit

private:
    std::string _name;
    Size _frameSize;
    Size _designSize;
};

}  // namespace engine
