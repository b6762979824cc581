#pragma once

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Timers and per-frame updates, keyed by target, plus the run-on-main-thread queue.
//
// Timing rules the game relies on:
// - One timer per (target, key); scheduling the key again re-arms that timer in place.
// - A timer fires at most once per tick, passing the time elapsed since its last firing, then
//   starts counting again from zero (no catch-up).
// - The delay comes first, then the intervals; repeat n means n + 1 runs; interval 0 = every tick.
// - A timer armed during a tick (delay 0 included) first fires on the next tick.
// - A last run counts as finished before its callback runs, so the callback may arm the key again.
// - Timers of a paused target neither fire nor accumulate time.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using Callback = std::function<void(float)>;

    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update hooks run every tick, before the timers, in registration order.
    void scheduleUpdate(const void* target, Callback callback, bool paused);
    void unscheduleUpdate(const void* target);

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

    // Safe from any thread; runs inside a later tick on the main thread.
    void performFunctionInMainThread(std::function<void()> function);

    // One tick: per-frame updates, timers, then the main-thread queue drained from a snapshot.
    void update(float dt);

    void clear();

private:
    struct Timer {
        const void* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        unsigned runs = 0;
        double elapsed = 0;
        bool inDelay;
        bool removed = false;
        unsigned long armedTick;
    };
    struct UpdateEntry {
        const void* target;
        Callback callback;
        bool removed = false;
    };

    void runTimers(float dt);
    void drainMainThreadQueue();
    void removeTimer(Timer& timer);

    unsigned long _tick = 0;
    std::vector<std::unique_ptr<Timer>> _timers;  // registration order
    std::map<std::pair<const void*, std::string>, Timer*> _timerIndex;
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    std::set<const void*> _pausedTargets;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
};

}  // namespace engine
