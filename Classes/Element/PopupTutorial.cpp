/*
 * Shows a long message in pages over a scene file and closes on the touch after the last page.
 * setText() cuts the message into lines and shows the first page; each touch then takes the next
 * lines off the front of the list. An empty list is what tells onTouch() to close, so the list
 * holds just the lines not yet shown.
 */
#include "Element/PopupTutorial.h"

#include <engine/CSLoader.h>
#include <engine/Log.h>

#include "Utils/SoundManager.h"
#include "Utils/StringUtil.h"
#include "Utils/Util.h"

namespace {

constexpr const char* kPushSound = "b70cfbfe74435d7cc12381ac1994e2bdd50a712f.txt";
// The gimmick's scene file stands on its origin; the picture it replaces hangs this far above it.
constexpr float kGimmickDrop = 350;

}  // namespace

bool PopupTutorial::init() {
    if (!Node::init())
        return false;
    csb = engine::CSLoader::createNode(kCsbFile);
    if (!csb)
        return false;
    setContentSize(csb->getContentSize());
    addChild(csb);
    setVisible(false);

    // Touches drive the paging, so without this node the popup still opens but cannot be turned or
    // closed by touch; that is logged and init() still succeeds.
    setTouchArea(csb->getChildByName<engine::Layout*>("touch"));
    if (touchArea) {
        touchArea->setGlobalZOrder(10);
        touchArea->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
            if (type == engine::Widget::TouchEventType::BEGAN)
                onTouch();
        });
    } else {
        engine::logError("PopupTutorial: %s has no touch area", kCsbFile);
    }
    engine::Node* comment = csb->getChildByName("comment");
    text = comment ? comment->getChildByName<engine::Text*>("Text_01") : nullptr;
    if (!text)
        engine::logError("PopupTutorial: %s has no comment/Text_01", kCsbFile);
    putGimmickInPlaceOfImage();
    return true;
}

// Both nodes must exist before the swap; if one is missing, the original picture stays and the
// popup works without the gimmick.
void PopupTutorial::putGimmickInPlaceOfImage() {
    engine::Node* comment = csb->getChildByName("comment");
    engine::Node* panel = comment ? comment->getChildByName("Panel") : nullptr;
    engine::Node* image = panel ? panel->getChildByName("IMG") : nullptr;
    engine::Node* gimmick = engine::CSLoader::createNode(kGimmickFile);
    if (!image || !gimmick) {
        engine::logError("PopupTutorial: no comment/Panel/IMG in %s or no %s", kCsbFile, kGimmickFile);
        return;
    }
    BKUtils::Util::replacePicture(image, gimmick, kGimmickDrop);
    BKUtils::Util::doAction(kGimmickFile, "wait", gimmick, nullptr, true);
}

void PopupTutorial::setText(const std::string& message) {
    // Here the text holds a backslash followed by the letter n, not a line break. Both written
    // forms become real breaks first, so that one split finds them all.
    std::string broken = BKUtils::StringUtil::replaceWord(message, "\\n", "\n");
    broken = BKUtils::StringUtil::replaceWord(broken, "¥n", "\n");
    lines = BKUtils::StringUtil::split(broken, "\n");
    setNextWord();
}

// Twelve lines give pages of five, five and two. With no lines left the page is blank.
void PopupTutorial::setNextWord() {
    const std::size_t count = std::min(kLinesPerPage, lines.size());
    std::string page;
    for (std::size_t i = 0; i < count; ++i)
        page += lines[i] + "\n";
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(count));
    if (text)
        text->setString(page);
}

void PopupTutorial::show(std::function<void()> onShown, std::function<void()> onClose) {
    closeCallback = std::move(onClose);
    // Stops what still runs on the scene node, so that an earlier animation does not play on
    // alongside the opening one.
    csb->stopAllActions();
    setVisible(true);
    BKUtils::Util::doAction(kCsbFile, "in_01", csb, std::move(onShown), false);
}

void PopupTutorial::onTouch() {
    SoundManager::getInstance()->playSE(kPushSound);
    if (!lines.empty())
        return setNextWord();
    // The closing animation takes time, and a further touch during it would find the list empty
    // again and start a second close.
    if (touchArea)
        touchArea->setTouchEnabled(false);
    hide(closeCallback);
}

void PopupTutorial::hide(std::function<void()> onHidden) {
    csb->stopAllActions();
    BKUtils::Util::doAction(
        kCsbFile, "out_01", csb,
        [this, onHidden = std::move(onHidden)] {
            // The popup disappears before the callback runs, so the callback already finds it
            // hidden.
            setVisible(false);
            if (onHidden)
                onHidden();
        },
        false);
}
