/*
 * Finds a button by name, routes its touches through pushBtn and runs the callback stored for the
 * phase. setBaseProc has to come before any touch, because it attaches the listener and records
 * the opacity and height from which both looks are computed. The ended flag is static, so a tap
 * handled by one binding closes the guard for the others too, until releaseBtn or initBtn opens
 * it.
 */
#include "Element/ButtonKell.h"

#include <engine/Action.h>

#include "Utils/SoundManager.h"

bool ButtonKell::setBaseProc(engine::Node* rootNode, const std::string& name) {
    // Takes the listener off the old widget, which would otherwise go on calling this binding
    // after a rebind. It has to run before root and buttonName are cleared, since getButton
    // searches with them.
    if (engine::Widget* previous = getButton())
        previous->addTouchEventListener(nullptr);
    root = nullptr;
    buttonName.clear();
    if (!rootNode)
        return false;

    engine::Button* button = nullptr;
    rootNode->enumerateChildren(name, [&button](engine::Node* node) {
        // The cast gives null for a node that has the name but is no button; returning false then
        // lets the search go on to the next match.
        button = dynamic_cast<engine::Button*>(node);
        return button != nullptr;
    });
    if (!button)
        return false;

    // The widget holds its binding, so a touch never reaches a binding already released.
    button->addTouchEventListener(
        [self = engine::RefPtr<ButtonKell>(this)](engine::Ref* sender, TouchEventType type) {
            self->pushBtn(sender, type);
        });
    savedOpacity = button->getOpacity();
    savedY = button->getPositionY();
    root = rootNode;
    buttonName = name;
    return true;
}

void ButtonKell::setPushSE(const std::string& file) {
    pushSE = file;
    soundManager = SoundManager::getInstance();
    soundManager->preloadEffect(pushSE.c_str());
}

void ButtonKell::setCallFunc(Callback onBegan, Callback onMoved, Callback onEnded, Callback onCancelled) {
    began = std::move(onBegan);
    moved = std::move(onMoved);
    endedCallback = std::move(onEnded);
    cancelled = std::move(onCancelled);
}

void ButtonKell::attachCallafunc(TouchEventType phase, Callback callback) {
    callbackFor(phase) = std::move(callback);
}

// Returns a reference, so that attachCallafunc can replace one phase's callback in place and leave
// the other three as they are.
ButtonKell::Callback& ButtonKell::callbackFor(TouchEventType phase) {
    switch (phase) {
        case TouchEventType::BEGAN:
            return began;
        case TouchEventType::MOVED:
            return moved;
        case TouchEventType::ENDED:
            return endedCallback;
        case TouchEventType::CANCELED:
            break;
    }
    return cancelled;
}

engine::Widget* ButtonKell::getButton() const {
    if (!root)
        return nullptr;
    engine::Button* button = nullptr;
    root->enumerateChildren(buttonName, [&button](engine::Node* node) {
        button = dynamic_cast<engine::Button*>(node);
        return button != nullptr;
    });
    return button;
}

void ButtonKell::detach() {
    root = nullptr;
    setCallFunc(nullptr, nullptr, nullptr, nullptr);
}

void ButtonKell::applyPressedLook(engine::Node* button) const {
    // Works from the saved values, not the current ones, so a repeated BEGAN does not dim or sink
    // the button further: 255 gives 127 each time.
    button->setOpacity(static_cast<std::uint8_t>(savedOpacity * 0.5f));
    button->setPositionY(savedY - 5);
}

void ButtonKell::restoreLook(engine::Node* button) const {
    button->setOpacity(savedOpacity);
    button->setPositionY(savedY);
}

void ButtonKell::pushBtn(engine::Ref* sender, TouchEventType phase) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button)
        return;
    engine::RefPtr<ButtonKell> keepAlive(this);  // a callback may rebind or drop this binding
    switch (phase) {
        case TouchEventType::BEGAN:
            applyPressedLook(button);
            if (began)
                began(sender, phase);
            break;
        case TouchEventType::MOVED:
            if (moved)
                moved(sender, phase);
            break;
        case TouchEventType::ENDED:
            // The look is restored before the guard is tested, so a tap that the guard refuses
            // still leaves the button unpressed.
            restoreLook(button);
            if (ended)
                return;
            // Closed before the callback runs, so another ENDED that arrives during the callback
            // is dropped.
            ended = true;
            if (!pushSE.empty() && soundManager)
                soundManager->playSE(pushSE.c_str());
            if (endedCallback)
                endedCallback(sender, phase);
            releaseBtn();
            break;
        case TouchEventType::CANCELED:
            restoreLook(button);
            if (ended)
                return;
            if (cancelled)
                cancelled(sender, phase);
            releaseBtn();
            break;
    }
}

void ButtonKell::releaseBtn() {
    if (releaseInterval == 0) {
        ended = false;
        return;
    }
    // Runs on the root, so removing the root before the delay ends keeps the guard closed.
    if (root) {
        root->runAction(engine::Sequence::create(engine::DelayTime::create(releaseInterval),
                                                 engine::CallFunc::create([] { ended = false; })));
    }
}
