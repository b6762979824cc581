/*
 * Writes the count as plain digits when the text exists.
 */
#include "Element/PopupWatchCM.h"

#include <engine/Widget.h>

#include <string>

void PopupWatchCM::setRemainCount(int count) {
    if (engine::Text* text = commentText({"Text_02"}))
        text->setString(std::to_string(count));
}
