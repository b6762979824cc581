// Any scene file, with whatever nested scene file, particle file and picture it names, is loaded
// without a crash, and its timeline plays over the tree it built.
#include <engine/ActionTimeline.h>
#include <engine/AutoreleasePool.h>
#include <engine/CSLoader.h>
#include <engine/FileUtils.h>
#include <engine/Node.h>
#include <engine/ProcessState.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "QuietLog.h"

namespace {

// The files an input holds, in this order, between separator lines; seeds name them.
constexpr std::array<const char*, 4> kFileNames = {"main.csb", "nested.csb", "particle.plist", "picture.png"};
constexpr std::string_view kSeparator = "\n%%\n";

// Serves the input's files by name, and no file of the disk.
class InputFiles : public engine::FileUtils {
public:
    explicit InputFiles(std::string_view input) {
        for (const char* name : kFileNames) {
            const size_t end = std::min(input.find(kSeparator), input.size());
            files[name] = std::string(input.substr(0, end));
            input.remove_prefix(std::min(end + kSeparator.size(), input.size()));
        }
    }
    engine::Data getDataFromFile(const std::string& filename) override {
        const std::string text = getStringFromFile(filename);
        return engine::Data(std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    std::string getStringFromFile(const std::string& filename) override {
        const auto found = files.find(filename);
        return found == files.end() ? std::string() : found->second;
    }

private:
    std::map<std::string, std::string> files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    // Textures and sprite frames are cached by name: each input starts without them.
    engine::ProcessState::reset();
    engine::FileUtils::setInstance(
        std::make_unique<InputFiles>(std::string_view(reinterpret_cast<const char*>(data), size)));
    engine::Node* root = engine::CSLoader::createNode(kFileNames[0]);
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(kFileNames[0]);
    if (root && timeline) {
        timeline->startWithTarget(root);
        timeline->gotoFrameAndPlay(0, false);
        for (int frame = 0; frame < 8 && !timeline->isDone(); ++frame)
            timeline->step(1 / 60.0f);
        timeline->gotoFrameAndPause(timeline->getDuration());
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
