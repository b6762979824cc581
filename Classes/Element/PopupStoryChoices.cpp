/*
 * Shows a question with its answer buttons and reports the chosen index once the popup has closed.
 * The constructor's key list fixes how many answers there are, and a key's place in it is the
 * answer index used throughout. A press goes through onSelect, which records the index and calls
 * hide; the callbacks wait for the end of the closing animation. Presses are ignored while the
 * base class reports busy.
 */
#include "Element/PopupStoryChoices.h"

#include <engine/Widget.h>

#include "Element/IconArrow.h"

PopupStoryChoices::PopupStoryChoices(std::string file, int closeKey, std::vector<int> answerKeys)
    : PopupChanceBase(std::move(file)), closeKey(closeKey), answerKeys(std::move(answerKeys)) {}

bool PopupStoryChoices::init() {
    if (!initWithFile())
        return false;
    initBtn();
    bindEnded(closeKey, getCsb(), "//btn_challenge_2", [this] {
        if (!busy)
            hide();
    });
    for (size_t index = 0; index < answerKeys.size(); ++index) {
        // Each button's callback captures its own copy of the index; with keys 7, 8 and 9, the
        // button of key 8 reports answer 1.
        const int answer = static_cast<int>(index);
        bindEnded(answerKeys[index], answerNode(answer), "//btn_challenge_1", [this, answer] {
            if (!busy)
                onSelect(answer);
        });
    }
    return true;
}

engine::Node* PopupStoryChoices::answerNode(int index) const {
    return nodeAt("comment/btn_Q1_node_" + std::to_string(index + 1));
}

void PopupStoryChoices::setContent(const TalkDetailDTO& line) {
    setText("comment/Text_01", line.word);
    // Three texts are available, so the key list must not hold more than three keys.
    const std::string choices[] = {line.choice_a, line.choice_b, line.choice_c};
    for (size_t index = 0; index < answerKeys.size(); ++index) {
        engine::Widget* button = getButton(answerKeys[index]);
        if (auto* text = button ? button->getChildByName<engine::Text*>("Text_Q") : nullptr)
            text->setString(choices[index]);
        // A question of a single answer asks it alone.
        if (engine::Node* answer = answerNode(static_cast<int>(index)))
            answer->setVisible(!choices[index].empty() && choices[index] != "0");
    }
}

void PopupStoryChoices::setTutorialMode(int correct) {
    tutorialMode = true;
    correctIndex = correct;
}

void PopupStoryChoices::show(const std::function<void()>& first, std::function<void(int)> select) {
    selectCallback = std::move(select);
    show(first);
}

void PopupStoryChoices::show(const std::function<void()>&) {
    // openBlocked returns false for a popup already shown, so such a call adds no second arrow.
    if (openBlocked() && tutorialMode)
        showTutorialArrow();
}

void PopupStoryChoices::showTutorialArrow() {
    engine::Node* answer = answerNode(correctIndex);
    engine::Node* button = answer ? answer->findChild("//btn_challenge_1") : nullptr;
    IconArrow* arrow = IconArrow::create();
    if (!button || !arrow)
        return;
    arrow->show();
    arrow->setPosition(arrow->getPosition() + engine::Vec2(320, 50));
    button->addChild(arrow);
}

void PopupStoryChoices::onSelect(int index) {
    chosenIndex = index;
    // With correct index 1, pressing answer 0 leaves the popup open and pressing answer 1 closes
    // it.
    if (tutorialMode && index != correctIndex)
        return;
    hide();
}

void PopupStoryChoices::hide() {
    engine::RefPtr<PopupStoryChoices> self(this);
    close([self] {
        // Each callback is taken out of its member before it runs, so it runs once and may set a
        // new one.
        if (auto select = std::exchange(self->selectCallback, nullptr))
            select(self->chosenIndex);
        if (auto closed = std::exchange(self->onClosePopup, nullptr))
            closed();
    });
}
