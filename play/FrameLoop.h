#pragma once

#include <chrono>
#include <csignal>
#include <functional>

// Runs the engine's frames at its fixed step: on the virtual clock as fast as it can, each frame
// moving the clock by one step, so a run is repeatable; on the real clock paced to the step.
class FrameLoop {
public:
    enum class Outcome { Done, TimedOut, Interrupted };

    explicit FrameLoop(bool virtualClock) : virtualClock(virtualClock) {}

    bool isVirtual() const { return virtualClock; }
    // Runs after every frame, for work outside the engine (the content server's output).
    void setAfterFrame(std::function<void()> hook) { afterFrame = std::move(hook); }

    Outcome run(double seconds);
    // Done as soon as `condition` holds, checked before every frame; TimedOut when it did not
    // hold within `seconds` of engine time.
    Outcome runUntil(const std::function<bool()>& condition, double seconds);
    double elapsedSeconds() const;
    unsigned long frameCount() const { return frames; }

    // Safe in a signal handler: the loop stops before its next frame.
    static void requestStop() { stopRequested = 1; }
    static bool isStopRequested() { return stopRequested != 0; }

private:
    void frame();
    static long framesFor(double seconds);
    static constexpr std::chrono::milliseconds kNetworkWait{120'000};

    bool virtualClock;
    std::function<void()> afterFrame;
    unsigned long frames = 0;
    std::chrono::steady_clock::time_point nextFrameAt{};
    static volatile std::sig_atomic_t stopRequested;
};
