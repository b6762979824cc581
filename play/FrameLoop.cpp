#include "FrameLoop.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/HttpClient.h>
#include <engine/Log.h>
#include <engine/WebBrowser.h>
#include <engine/WebView.h>

#include <cmath>
#include <thread>

volatile std::sig_atomic_t FrameLoop::stopRequested = 0;

long FrameLoop::framesFor(double seconds) {
    return static_cast<long>(std::llround(seconds / engine::Director::getInstance()->getTickStep()));
}

double FrameLoop::elapsedSeconds() const {
    return static_cast<double>(frames) * engine::Director::getInstance()->getTickStep();
}

void FrameLoop::frame() {
    engine::Director* director = engine::Director::getInstance();
    const float step = director->getTickStep();
    if (virtualClock) {
        // Transfers finish between two frames, however long the network takes, so a run on the
        // virtual clock does not depend on the network's speed.
        engine::HttpClient* http = engine::HttpClient::getInstance();
        if (http->getPendingCount() > 0 && !http->waitForTransfers(kNetworkWait))
            engine::logError("runner: HTTP transfers still running after %lld s; the run goes on",
                             static_cast<long long>(kNetworkWait.count() / 1000));
        // Likewise the web view's pages: loaded, answered and drawn before the next frame.
        if (engine::WebBrowser* browser = engine::WebView::getBrowser();
            browser && !browser->waitUntilIdle(kNetworkWait))
            engine::logError("runner: the web view's browser still busy after %lld s; the run goes on",
                             static_cast<long long>(kNetworkWait.count() / 1000));
        engine::Clock::getInstance().advanceVirtual(step);
    } else {
        // A loop that fell far behind (a slow frame, a stopped process) starts pacing afresh
        // rather than racing to catch up.
        const auto now = std::chrono::steady_clock::now();
        const auto stepDuration = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(step));
        if (now > nextFrameAt + 10 * stepDuration)
            nextFrameAt = now;
        std::this_thread::sleep_until(nextFrameAt);
        nextFrameAt += stepDuration;
    }
    director->tick(step);
    ++frames;
    if (afterFrame)
        afterFrame();
}

FrameLoop::Outcome FrameLoop::run(double seconds) {
    for (long i = framesFor(seconds); i > 0; --i) {
        if (isStopRequested())
            return Outcome::Interrupted;
        frame();
    }
    return Outcome::Done;
}

FrameLoop::Outcome FrameLoop::runUntil(const std::function<bool()>& condition, double seconds) {
    for (long i = framesFor(seconds); i > 0; --i) {
        if (condition())
            return Outcome::Done;
        if (isStopRequested())
            return Outcome::Interrupted;
        frame();
    }
    return condition() ? Outcome::Done : Outcome::TimedOut;
}
