/*
 * Holds a view's frame and design sizes and derives the scale between them. The default frame size
 * and the context attributes are shared by the process and can be set before a view exists;
 * create() copies the size, so a later default does not reach existing views.
 */
#include "engine/GLView.h"

namespace engine {
namespace {

Size& defaultFrameSize() {
    static Size size(640, 1136);
    return size;
}
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}

}  // namespace

GLView* GLView::create(const std::string& name) {
    auto* view = new GLView();
    view->_name = name;
    view->_frameSize = defaultFrameSize();
    // Until a design size is set, the scale is 1.
    view->_designSize = view->_frameSize;
    view->autorelease();
    return view;
}

void GLView::setDefaultFrameSize(const Size& size) {
    defaultFrameSize() = size;
}
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
const GLContextAttrs& GLView::getGLContextAttrs() {
    return contextAttrs();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width > 0 && height > 0)
        _designSize = Size(width, height);
}

float GLView::getScale() const {
    if (_designSize.width <= 0 || _designSize.height <= 0)
        return 1;
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    // The smaller ratio keeps the whole design inside the frame: 640x1136 over 320x480 gives 2 and
    // about 2.37, so 2.
    return sx < sy ? sx : sy;
}

}  // namespace engine
