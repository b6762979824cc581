/*
 * Builds the curtain's node from a layout file and plays one of that file's two animations on it,
 * handing the caller's callback to the timeline's last frame. The node starts hidden and is shown
 * by whichever animation is started first.
 */
#include "Element/Talk/TalkCurtain.h"

#include <engine/CSLoader.h>

namespace {

constexpr const char* kCurtainFile = "scene_change.csb";

}  // namespace

TalkCurtain* TalkCurtain::create(kCurtain kind) {
    auto* curtain = new TalkCurtain();
    if (!curtain->initWithKind(kind)) {
        delete curtain;
        return nullptr;
    }
    curtain->autorelease();
    return curtain;
}

bool TalkCurtain::initWithKind(kCurtain) {
    if (!Node::init())
        return false;
    setCsbName(kCurtainFile);
    // A missing layout makes create return null, so callers must be ready to go on without a
    // curtain.
    curtain = engine::CSLoader::createNode(csbName);
    if (!curtain)
        return false;
    setContentSize(curtain->getContentSize());
    addChild(curtain);
    curtain->setVisible(false);
    return true;
}

void TalkCurtain::whiteOut(std::function<void()> done) {
    // A timeline left from an earlier call would otherwise go on moving the same node.
    curtain->stopAllActions();
    curtain->setVisible(true);
    play("out", std::move(done));
}

void TalkCurtain::whiteIn(std::function<void()> done) {
    curtain->stopAllActions();
    play("in", std::move(done));
    curtain->setVisible(true);
}

void TalkCurtain::play(const std::string& animation, std::function<void()> done) {
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(csbName);
    if (!timeline) {
        // Nothing to watch: the scene change must still go on.
        if (done)
            done();
        return;
    }
    timeline->play(animation, false);
    timeline->setLastFrameCallFunc(std::move(done));
    curtain->runAction(timeline);
}
