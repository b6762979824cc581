/*
 * Loads the hand hidden, so that show and hide have only to switch its visibility and its loop.
 */
#include "Element/IconArrow.h"

#include <engine/CSLoader.h>

#include "Utils/Util.h"

namespace {

constexpr const char* kHandFile = "tutorial_hand.csb";

}  // namespace

bool IconArrow::init() {
    if (!Node::init())
        return false;
    csb = engine::CSLoader::createNode(kHandFile);
    if (!csb)
        return false;
    setContentSize(csb->getContentSize());
    addChild(csb);
    csb->setVisible(false);
    return true;
}

void IconArrow::show() {
    // Ends a loop still running from an earlier show, so that two do not play on the same node.
    csb->stopAllActions();
    csb->setVisible(true);
    BKUtils::Util::doAction(kHandFile, "tach", csb, nullptr, true);
}

void IconArrow::hide() {
    csb->setVisible(false);
    csb->stopAllActions();
}
