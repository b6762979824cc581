/*
 * Renders the stage to an image and saves it, naming the step that failed.
 */
#include "StageCapture.h"

#include <engine/Image.h>

std::string StageCapture::capture(const std::string& path) {
    engine::RefPtr<engine::Image> frame(renderer.renderStage());
    if (!frame)
        return "nothing to draw";
    if (!frame->saveToFile(path))
        return "cannot write " + path;
    return {};
}
