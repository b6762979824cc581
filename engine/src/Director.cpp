/*
 * Drives the frame loop and the scenes on stage. An unpaused tick runs actions, the scheduler and
 * the pending scene change in that order; frame listeners and the autorelease drain follow even
 * when paused. replaceScene only records a request, which applyPendingScene carries out at its
 * fixed point in the tick. During a fade the old scene stays in _outgoingScene beside the new
 * _runningScene until finishTransition releases it.
 */
#include "engine/Director.h"

#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"

namespace engine {
namespace {

Director* instance = nullptr;

}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
        ProcessState::onReset(&Director::destroy);
        // Scenes leave the stage while the game's singletons, which their exits use, still exist.
        ProcessState::onResetFirst([] {
            if (instance)
                instance->endStage();
        });
    }
    return instance;
}

bool Director::exists() {
    return instance != nullptr;
}

void Director::destroy() {
    // The pointer is cleared only after the destructor returns, so nodes torn down there still
    // reach this director through getInstance.
    delete instance;
    instance = nullptr;
}

Director::~Director() {
    endStage();
    _eventDispatcher.removeAllEventListeners();
    _actionManager.clear();
    _scheduler.clear();
    AutoreleasePool::getInstance().drain();
}

void Director::endStage() {
    // Tear the stage down while the director still exists: nodes unregister from it as they go.
    auto tearDown = [](RefPtr<Scene>& scene, bool running) {
        if (!scene)
            return;
        if (running && scene->isRunning())
            scene->onExit();
        scene->cleanup();
        scene = nullptr;
    };
    // The pending scene has not been entered through this director, so it gets cleanup without
    // onExit.
    tearDown(_nextScene, false);
    tearDown(_outgoingScene, true);
    tearDown(_runningScene, true);
    AutoreleasePool::getInstance().drain();
}

Size Director::getWinSize() const {
    return _view ? _view->getDesignResolutionSize() : Size();
}

std::vector<Node*> Director::getScenesOnStage() const {
    std::vector<Node*> scenes;
    if (_outgoingScene)
        scenes.push_back(_outgoingScene.get());
    if (_runningScene)
        scenes.push_back(_runningScene.get());
    return scenes;
}

void Director::runWithScene(Scene* scene) {
    if (!scene)
        return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, float fadeSeconds) {
    if (!scene)
        return;
    // A second request before the change is applied overwrites the first, scene and fade alike.
    _nextScene = scene;
    _nextFade = fadeSeconds;
}

void Director::finishTransition() {
    // The member is emptied before the callbacks run, while the local reference keeps the scene
    // alive through cleanup.
    RefPtr<Scene> outgoing = std::move(_outgoingScene);
    _outgoingScene = nullptr;
    outgoing->onExit();
    outgoing->cleanup();
    outgoing = nullptr;
    if (_runningScene)
        _runningScene->onEnterTransitionDidFinish();
}

void Director::applyPendingScene(float dt) {
    if (_outgoingScene) {
        _fadeElapsed += dt;
        // The small margin absorbs float rounding in the summed steps: a 0.5 s fade with 0.25 s
        // ticks ends on the second tick after the swap. A new request also ends the fade early,
        // which frees _outgoingScene for the next swap.
        if (_fadeElapsed + 1e-6f >= _fadeDuration || _nextScene)
            finishTransition();
    }
    if (!_nextScene)
        return;

    RefPtr<Scene> incoming = std::move(_nextScene);
    _nextScene = nullptr;
    RefPtr<Scene> outgoing = std::move(_runningScene);
    _runningScene = incoming;
    if (outgoing)
        outgoing->onExitTransitionDidStart();
    // A fade needs a scene to leave. Without one, or with zero fade time, the swap completes in
    // this call, and the old scene exits before the new one enters.
    if (_nextFade > 0 && outgoing) {
        _outgoingScene = outgoing;
        _fadeDuration = _nextFade;
        _fadeElapsed = 0;
        incoming->onEnter();
        return;
    }
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
        outgoing = nullptr;
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::pause() {
    _paused = true;
}

void Director::resume() {
    if (!_paused)
        return;
    _paused = false;
    _zeroNextDelta = true;
}

void Director::tick(float dt) {
    if (!_animating)
        return;
    ++_tickCount;
    if (!_paused) {
        if (_zeroNextDelta) {
            // The first unpaused tick after resume passes zero time, so actions and timers do not
            // jump.
            dt = 0;
            _zeroNextDelta = false;
        }
        _actionManager.update(dt);
        _scheduler.update(dt);
        applyPendingScene(dt);
    }
    // Iterating over a copy lets a listener add or remove listeners; one removed during the loop
    // is still called this time.
    const auto listeners = _frameListeners;
    for (const auto& [id, listener] : listeners)
        listener();
    AutoreleasePool::getInstance().drain();
}

void Director::advance(double seconds) {
    // Rounds to whole steps: with a step of 0.25, 1.1 seconds give llround(4.4) = 4 ticks, and the
    // remainder is dropped.
    const auto steps = static_cast<long>(std::llround(seconds / _tickStep));
    for (long i = 0; i < steps; ++i) {
        // The clock moves first so that code run by the tick reads the new time.
        Clock::getInstance().advanceVirtual(_tickStep);
        tick(_tickStep);
    }
}

void Director::handleTouch(TouchPhase phase, int touchId, const Vec2& location) {
    if (isInTransition() || _nextScene)
        return;
    _eventDispatcher.dispatchTouch(phase, touchId, location);
}

int Director::addFrameListener(FrameListener listener) {
    _frameListeners.emplace_back(++_nextFrameListenerId, std::move(listener));
    return _nextFrameListenerId;
}

void Director::removeFrameListener(int id) {
    std::erase_if(_frameListeners, [id](const auto& item) { return item.first == id; });
}

}  // namespace engine
