/*
 * Plays timelines and swaps the pictures of scene nodes. The functions keep no state of their own,
 * but createImgFromBase64 leaves a named frame in the shared SpriteFrameCache. replacePicture
 * needs two existing nodes and a picture that has a parent; the others answer missing input with
 * null or false.
 */
#include "Utils/Util.h"

#include <engine/ActionTimeline.h>
#include <engine/Base64.h>
#include <engine/CSLoader.h>
#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>
#include <engine/Widget.h>

namespace BKUtils {

engine::ActionTimeline* Util::doAction(const std::string& file, const std::string& animation,
                                       engine::Node* node, std::function<void()> callback, bool loop) {
    engine::ActionTimeline* timeline = engine::CSLoader::createTimeline(file);
    // A null node ends here too, with the same log text, so the message alone does not prove that
    // the file is at fault.
    if (!timeline || !node) {
        engine::logError("Util::doAction: no timeline %s for %s", file.c_str(), animation.c_str());
        return nullptr;
    }
    timeline->play(animation, loop);
    // The last-frame hook only queues the caller's function, so whatever it does to the node or
    // timeline happens outside the timeline's own step.
    timeline->setLastFrameCallFunc([callback = std::move(callback)] {
        if (callback)
            engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(callback);
    });
    node->runAction(timeline);
    return timeline;
}

bool Util::setPicture(engine::Node* node, const std::string& file) {
    if (file.empty())
        return false;
    // dynamic_cast gives null for a null node, so that case falls through to false.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setTexture(file);
        return true;
    }
    if (auto* image = dynamic_cast<engine::ImageView*>(node)) {
        image->loadTexture(file);
        return true;
    }
    return false;
}

void Util::replacePicture(engine::Node* picture, engine::Node* node, float drop) {
    const float scale = picture->getScale();
    // At scale 0.5 a drop of 100 lowers the node by 50.
    node->setPosition(picture->getPositionX(), picture->getPositionY() - scale * drop);
    node->setScale(scale);
    picture->getParent()->addChild(node, picture->getLocalZOrder());
    // Removal comes last because the parent and drawing order are still read from picture above.
    picture->removeFromParent();
}

// Each failure returns before the frame cache and the button are touched, so the button keeps the
// pictures it had.
bool Util::createImgFromBase64(engine::Button* button, engine::Image* image, engine::Texture2D* texture,
                               const std::string& base64, const std::string& frameName) {
    if (!button || !image || !texture) {
        ENGINE_ASSERT_LOG();
        return false;
    }
    const auto bytes = engine::base64Decode(base64);
    if (!bytes) {
        engine::logError("Util::createImgFromBase64: the picture for %s is not Base64", frameName.c_str());
        return false;
    }
    // The image and the texture log their own failures.
    if (!image->initWithImageData(bytes->data(), bytes->size()) || !texture->initWithImage(image))
        return false;
    const engine::Size size = texture->getContentSize();
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
    // The frame has to be in the cache before loadTextures, because PLIST makes the button look
    // the name up there and not on disk.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, frameName);
    button->loadTextures(frameName, frameName, frameName, engine::Widget::TextureResType::PLIST);
    return true;
}

}  // namespace BKUtils
