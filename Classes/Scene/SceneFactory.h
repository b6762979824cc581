#pragma once

#include "SceneKell.h"

// Builds the scene of a destination type; each scene joins here once it exists.
class SceneFactory {
public:
    static SceneKell* create(SceneKell::kSceneType type);
    // A new engine scene holding `scene`, as the engine runs it; empty for none.
    static engine::Scene* wrap(SceneKell* scene);
    // A new engine scene holding a new T; null when T cannot be built (a talk scene without its
    // talk).
    template <class T>
    static engine::Scene* wrapNew() {
        T* scene = T::create();
        return scene ? wrap(scene) : nullptr;
    }
    // Replaces the running scene with an engine scene holding `next`; false, and nothing done, for
    // none.
    static bool replaceRunningScene(SceneKell* next, float fadeSeconds);
};
