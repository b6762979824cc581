#pragma once

#include "SceneKell.h"

// The boot scene: the first scene of every launch.
class LogoScene : public SceneKell {
public:
    ENGINE_CREATE_FUNC(LogoScene)
    LogoScene() { setSceneType(kSceneLogo); }
    bool init() override;
    void onMoveScene(long destination) override;
};
