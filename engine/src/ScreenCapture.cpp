/*
 * Queues screen capture requests and serves them when the director calls the frame listener. The
 * stage is rendered once per batch, and that image is saved under each requested name. Each
 * callback that was given learns the path and whether writing succeeded.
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
        // The requests are taken out first, so a capture requested from a callback joins a later
        // batch instead of changing the list being walked.
        auto requests = std::move(_requests);
        _requests.clear();
        RefPtr<Image> frame(_renderer.renderStage());
        for (auto& [callback, filename] : requests) {
            // A name starting with a slash is used as it is; others are placed under the writable
            // path.
            const std::string path = !filename.empty() && filename.front() == '/'
                                         ? filename
                                         : FileUtils::getInstance()->getWritablePath() + filename;
            // A failed rendering leaves the frame null, so every request in the batch is reported
            // as not written.
            const bool written = frame && frame->saveToFile(path);
            if (!written)
                logError("ScreenCapture: the capture %s was not written", path.c_str());
            if (callback)
                callback(written, path);
        }
    }

    Renderer _renderer;
    bool _listening = false;
    std::vector<std::pair<ScreenCapture::Callback, std::string>> _requests;
};

}  // namespace

void ScreenCapture::captureScreen(Callback callback, const std::string& filename) {
    PendingCaptures::get().add(std::move(callback), filename);
}

}  // namespace engine
