/*
 * Loads a popup's scene file and moves it between closed and shown. The shown flag turns over at
 * the start of each animation, so a repeated open or close is refused even while the animation
 * runs. Paths that lead nowhere are passed over, so a scene file may lack a text or a button.
 */
#include "Element/PopupChanceBase.h"

#include <engine/CSLoader.h>
#include <engine/Widget.h>

#include "Utils/StringUtil.h"
#include "Utils/Util.h"

bool PopupChanceBase::initWithFile() {
    csb = engine::CSLoader::createNode(file);
    if (!csb)
        return false;
    setContentSize(csb->getContentSize());
    addChild(csb);
    setVisible(false);
    return true;
}

void PopupChanceBase::raiseTouchLayerAndButtons() {
    if (engine::Node* touch = nodeAt("touch"))
        touch->setGlobalZOrder(10);
    for (const char* button : {"comment/btn_challenge", "comment/btn_01/btn_challenge_2"}) {
        if (engine::Node* node = nodeAt(button))
            node->setGlobalZOrder(11);
    }
}

// For "comment/Text_02" the walk goes from the root to its child comment, then to Text_02; a
// missing step ends it with null.
engine::Node* PopupChanceBase::nodeAt(const std::string& path) const {
    engine::Node* node = csb;
    for (const auto& name : BKUtils::StringUtil::split(path, "/")) {
        if (!node)
            break;
        node = node->getChildByName(name);
    }
    return node;
}

void PopupChanceBase::setText(const std::string& path, const std::string& text) const {
    if (auto* label = dynamic_cast<engine::Text*>(nodeAt(path)))
        label->setString(text);
}

bool PopupChanceBase::open(std::function<void()> onOpened) {
    if (shown)
        return false;
    shown = true;
    setVisible(true);
    BKUtils::Util::doAction(file, "in_01", csb, std::move(onOpened), false);
    return true;
}

// The wait starts when "in_01" ends, so buttons that test busy react 0.5 seconds after that. The
// early return keeps a second call from setting busy with no callback to clear it.
bool PopupChanceBase::openBlocked() {
    if (shown)
        return false;
    busy = true;
    engine::RefPtr<PopupChanceBase> self(this);
    return open([self] {
        self->scheduleOnce([popup = self.get()](float) { popup->busy = false; }, kBlockTouchSeconds,
                           kBlockTouchKey);
    });
}

bool PopupChanceBase::close(std::function<void()> onClosed) {
    if (!shown)
        return false;
    shown = false;
    engine::RefPtr<PopupChanceBase> self(this);
    BKUtils::Util::doAction(
        file, "out_01", csb,
        [self, onClosed = std::move(onClosed)] {
            // Hidden first, so onClosed already finds the popup invisible.
            self->setVisible(false);
            if (onClosed)
                onClosed();
        },
        false);
    return true;
}
