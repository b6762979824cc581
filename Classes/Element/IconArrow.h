#pragma once

#include <engine/Node.h>

// The animated pointing hand of the tutorial, the item swipe hint and the tutorial's answer marker.
class IconArrow : public engine::Node {
public:
    ENGINE_CREATE_FUNC(IconArrow)
    bool init() override;

    // Plays the tap loop from its beginning, also when already shown.
    void show();
    void hide();

private:
    engine::Node* csb = nullptr;
};
