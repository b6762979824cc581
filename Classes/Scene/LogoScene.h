#pragma once

#include "Data/kMasterType.h"
#include "SceneKell.h"

namespace engine {
class HttpResponse;
}

// The boot scene: the first scene of every launch.
class LogoScene : public SceneKell {
public:
    ENGINE_CREATE_FUNC(LogoScene)
    LogoScene() { setSceneType(kSceneLogo); }
    bool init() override;
    void onMoveScene(long destination) override;

    // Imports a downloaded package. True only when every table of the package was replaced; on
    // any fault nothing is replaced and one line says why.
    static bool onParse(engine::HttpResponse* response, kMasterType type);
};
