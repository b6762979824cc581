/*
 * Queues requests to save the screen and serves them from a frame listener of the director. The
 * first request registers the listener; at its next call the stage is drawn once, saved under each
 * requested name, and only then are the callbacks run with the outcome and the full path.
 */
#include "engine/ScreenCapture.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ProcessState.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

class PendingCaptures {
public:
    static PendingCaptures& get() {
        static std::unique_ptr<PendingCaptures> instance;
        if (!instance) {
            instance = std::make_unique<PendingCaptures>();
            ProcessState::onReset([] { instance.reset(); });
        }
        return *instance;
    }

    void add(ScreenCapture::Callback callback, const std::string& filename) {
        // One listener serves all requests, however many are added.
        if (!_listening) {
            Director::getInstance()->addFrameListener([this] { drawAndWrite(); });
            _listening = true;
        }
        _requests.emplace_back(std::move(callback), filename);
    }

private:
    void drawAndWrite() {
        if (_requests.empty())
            return;
        // The list is taken out before any callback runs, so a capture asked for inside a callback
        // goes into a fresh list and waits for the next call.
        auto requests = std::move(_requests);
        _requests.clear();
        std::vector<std::pair<bool, std::string>> written;
        {
            // A renderer of its own for the moment of the capture: its frame and the copies it
            // made go before the callbacks read the picture back.
            Renderer renderer;
            RefPtr<Image> frame(renderer.renderStageOnce());
            for (const auto& [callback, filename] : requests) {
                // A name starting with a slash is used as it is; others go under the writable
                // path.
                const std::string path = !filename.empty() && filename.front() == '/'
                                             ? filename
                                             : FileUtils::getInstance()->getWritablePath() + filename;
                // Without a frame each request still gets an entry, so its callback hears of the
                // failure.
                const bool saved = frame && frame->saveToFile(path);
                if (!saved)
                    logError("ScreenCapture: the capture %s was not written", path.c_str());
                written.emplace_back(saved, path);
            }
        }
        // The two lists were filled in the same order, so one index pairs a callback with its
        // result.
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].first)
                requests[i].first(written[i].first, written[i].second);
        }
    }

    bool _listening = false;
    std::vector<std::pair<ScreenCapture::Callback, std::string>> _requests;
};

}  // namespace

void ScreenCapture::captureScreen(Callback callback, const std::string& filename) {
    PendingCaptures::get().add(std::move(callback), filename);
}

}  // namespace engine
