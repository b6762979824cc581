#pragma once

#include "SceneKell.h"

// Stands for a destination whose scene is not built yet: an empty scene of that type.
class PlaceholderScene : public SceneKell {
public:
    static PlaceholderScene* create(kSceneType type);
    void onMoveScene(long destination) override;
};
