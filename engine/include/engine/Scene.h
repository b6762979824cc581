#pragma once

#include "engine/Node.h"

namespace engine {

// A scene takes the window size (in design units) as its content size; its origin is the
// bottom-left corner whatever its anchor.
class Scene : public Node {
public:
    static Scene* create();
    Scene() { _ignoreAnchorPoint = true; }
    bool init() override;
};

}  // namespace engine
