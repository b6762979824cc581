#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Data/TalkDetailDTO.h"
#include "Element/PopupChanceBase.h"

// The answers of a quiz talk's question line, one button each, and a close button. In tutorial
// mode only the correct answer is taken, and a pointing hand marks it.
class PopupStoryChoices : public PopupChanceBase {
public:
    bool init() override;

    // The question line's word and its answers.
    void setContent(const TalkDetailDTO& line);
    void setTutorialMode(int correctIndex);
    // The first callback is not kept; the select callback gets the chosen answer's index once the
    // popup has closed.
    void show(const std::function<void()>& first, std::function<void(int)> select);
    void show(const std::function<void()>& first);
    // Closes; at the end the select callback gets the chosen index, then the close callback runs.
    void hide();
    void onSelect(int index);

    int getChosenIndex() const { return chosenIndex; }
    const std::function<void()>& getOnClosePopup() const { return onClosePopup; }
    void setOnClosePopup(std::function<void()> callback) { onClosePopup = std::move(callback); }

protected:
    PopupStoryChoices(std::string file, int closeKey, std::vector<int> answerKeys);

private:
    // The answer button's container under "comment": "btn_Q1_node_1" for answer 0.
    engine::Node* answerNode(int index) const;
    void showTutorialArrow();

    int closeKey;
    std::vector<int> answerKeys;  // answer index to button key
    int chosenIndex = 0;
    bool tutorialMode = false;
    int correctIndex = 0;
    std::function<void(int)> selectCallback;
    std::function<void()> onClosePopup;
};
