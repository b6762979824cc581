/*
 * Writes the given strings into texts found by a path of node names below the comment node, and
 * does nothing where no text is found.
 */
#include "Element/PopupSuggestWatchCM.h"

#include <engine/Widget.h>

void PopupSuggestWatchCM::setTitle(const std::string& title) {
    setText({"Text_02"}, title);
}

void PopupSuggestWatchCM::setContent(const std::string& content) {
    setText({"Text_01"}, content);
}

void PopupSuggestWatchCM::setYesBtnTxt(const std::string& label) {
    setText({"btn_challenge", "btn_Text"}, label);
}

void PopupSuggestWatchCM::setText(std::initializer_list<const char*> path, const std::string& value) const {
    if (engine::Text* text = commentText(path))
        text->setString(value);
}
