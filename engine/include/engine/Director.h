#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

// The main loop.
//
// One tick, in order: (input and host answers arrive between ticks); unless paused: actions,
// per-frame updates, timers, the main-thread queue; then a pending scene replacement; then the
// frame listeners (drawing and capture); then the autorelease pool is drained.
//
// Scene replacement is deferred to its step of the tick. A direct replacement runs, in one step:
// old exit-transition-started, old exit, old cleanup, new enter, new enter-transition-finished.
// A fade of d seconds runs old exit-transition-started and new enter at once; after d seconds the
// old scene exits and is cleaned up and the new one gets enter-transition-finished. During a fade
// the running scene is the incoming one, touches are ignored, custom events still arrive.
//
// After resume the first tick has a delta of 0, so timers do not jump over the time spent away.
class Director {
public:
    static Director* getInstance();
    static bool exists();

    GLView* getOpenGLView() const { return _view.get(); }
    void setOpenGLView(GLView* view) { _view = view; }
    Size getWinSize() const;  // design units

    void runWithScene(Scene* scene);
    // Every scene on the stage exits and is cleaned up; the director stays.
    void endStage();
    void replaceScene(Scene* scene, float fadeSeconds = 0);
    Scene* getRunningScene() const { return _runningScene.get(); }
    bool isInTransition() const { return static_cast<bool>(_outgoingScene); }
    std::vector<Node*> getScenesOnStage() const;  // the outgoing scene of a fade first

    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }

    void tick(float dt);
    // Runs ticks of the fixed step for the given simulated time, moving the virtual clock with them.
    void advance(double seconds);
    void setTickStep(float seconds) { _tickStep = seconds; }
    float getTickStep() const { return _tickStep; }
    unsigned long getTickCount() const { return _tickCount; }

    // Input injection, between ticks. Ignored during a scene transition.
    void handleTouch(TouchPhase phase, int touchId, const Vec2& location);

    // Runs after every ticked frame's scene step: drawing and capture hook in here.
    using FrameListener = std::function<void()>;
    int addFrameListener(FrameListener listener);
    void removeFrameListener(int id);

    Scheduler* getScheduler() { return &_scheduler; }
    ActionManager* getActionManager() { return &_actionManager; }
    EventDispatcher* getEventDispatcher() { return &_eventDispatcher; }

private:
    Director() = default;
    ~Director();
    static void destroy();
    void applyPendingScene(float dt);
    void finishTransition();

    RefPtr<GLView> _view;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _outgoingScene;
    RefPtr<Scene> _nextScene;
    float _nextFade = 0;
    float _fadeDuration = 0;
    float _fadeElapsed = 0;
    bool _paused = false;
    bool _animating = true;
    bool _zeroNextDelta = false;
    float _tickStep = 1.0f / 60;
    unsigned long _tickCount = 0;
    int _nextFrameListenerId = 0;
    std::vector<std::pair<int, FrameListener>> _frameListeners;

    Scheduler _scheduler;
    ActionManager _actionManager;
    EventDispatcher _eventDispatcher;
};

}  // namespace engine
