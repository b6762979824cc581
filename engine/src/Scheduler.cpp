/*
 * Runs per-frame hooks, timers and queued functions, in that order, on each update. Timers are
 * identified by target and key, and pausing applies to a target's hook and timers together.
 * Callbacks may schedule or unschedule while a pass runs: removal only sets a flag, and the
 * entries are erased after the pass. Only the function queue is guarded by a mutex; the rest must
 * be used from the thread that calls update.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {
namespace {

// Frame steps are sums of 1/60; without a little slack a 1 s interval would fire a tick late.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Scheduling an existing target and key re-arms that timer from the start instead of adding a
// second one. Passing paused as false does not resume a target that is already paused.
void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    auto found = _timerIndex.find({target, key});
    Timer* timer;
    if (found != _timerIndex.end()) {
        timer = found->second;
    } else {
        _timers.push_back(std::make_unique<Timer>());
        timer = _timers.back().get();
        timer->target = target;
        timer->key = key;
        _timerIndex[{target, key}] = timer;
    }
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->runs = 0;
    timer->elapsed = 0;
    timer->inDelay = delay > 0;
    // Makes runTimers skip this timer for the rest of the current tick, even when an existing
    // timer is re-armed from a callback.
    timer->armedTick = _tick;
    if (paused)
        _pausedTargets.insert(target);
}

// The index entry goes at once, so the same key can be scheduled again while the flagged timer
// still awaits erasure.
void Scheduler::removeTimer(Timer& timer) {
    timer.removed = true;
    _timerIndex.erase({timer.target, timer.key});
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto found = _timerIndex.find({target, key});
    if (found != _timerIndex.end())
        removeTimer(*found->second);
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : _timers) {
        if (!timer->removed && timer->target == target)
            removeTimer(*timer);
    }
    unscheduleUpdate(target);
    _pausedTargets.erase(target);
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _timerIndex.count({target, key}) != 0;
}

void Scheduler::scheduleUpdate(const void* target, Callback callback, bool paused) {
    unscheduleUpdate(target);
    _updates.push_back(std::make_unique<UpdateEntry>(UpdateEntry{target, std::move(callback)}));
    if (paused)
        _pausedTargets.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& entry : _updates) {
        if (entry->target == target)
            entry->removed = true;
    }
}

void Scheduler::pauseTarget(const void* target) {
    _pausedTargets.insert(target);
}

void Scheduler::resumeTarget(const void* target) {
    _pausedTargets.erase(target);
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard lock(_queueMutex);
    _queue.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    ++_tick;
    // Hooks added during the pass wait for the next update. The entries are held by pointer, so
    // the reference below survives growth of the vector.
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        UpdateEntry& entry = *_updates[i];
        if (!entry.removed && !isTargetPaused(entry.target)) {
            Callback callback = entry.callback;  // the hook may unschedule itself
            callback(dt);
        }
    }
    std::erase_if(_updates, [](const auto& entry) { return entry->removed; });

    runTimers(dt);
    drainMainThreadQueue();
}

void Scheduler::runTimers(float dt) {
    const size_t count = _timers.size();  // timers armed during this pass wait for the next tick
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = *_timers[i];
        if (timer.removed || timer.armedTick == _tick || isTargetPaused(timer.target))
            continue;
        timer.elapsed += dt;
        const double due = timer.inDelay ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeSlack < due)
            continue;

        const float delta = static_cast<float>(timer.elapsed);
        // Any overshoot is dropped rather than carried over, but the callback receives the full
        // elapsed time.
        timer.elapsed = 0;
        timer.inDelay = false;
        // The repeat count excludes the first run: with repeat 2, the runs before each firing are
        // 0, 1 and 2, so the third is the last.
        const bool last = timer.repeat != kRepeatForever && timer.runs >= timer.repeat;
        ++timer.runs;
        Callback callback = timer.callback;  // survives the timer being re-armed or removed
        if (last)
            removeTimer(timer);
        callback(delta);
    }
    std::erase_if(_timers, [](const auto& timer) { return timer->removed; });
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> snapshot;
    {
        std::lock_guard lock(_queueMutex);
        // Functions run after the lock is released, so they can queue more work without deadlock;
        // that work waits for the next update.
        snapshot.swap(_queue);
    }
    for (auto& function : snapshot)
        function();
}

void Scheduler::clear() {
    _timers.clear();
    _timerIndex.clear();
    _updates.clear();
    _pausedTargets.clear();
    std::vector<std::function<void()>> dropped;  // destroyed outside the lock: they may release objects
    std::lock_guard lock(_queueMutex);
    dropped.swap(_queue);
}

}  // namespace engine
