#pragma once

#include <engine/Node.h>
#include <engine/Widget.h>

#include <functional>
#include <string>
#include <vector>

// The tutorial's paged message: five lines a page, each touch turns a page, the touch after the
// last page closes it.
class PopupTutorial : public engine::Node {
public:
    static constexpr const char* kCsbFile = "pop_tutorial.csb";
    static constexpr const char* kGimmickFile = "eve_gimmick_01.csb";
    static constexpr std::size_t kLinesPerPage = 5;

    ENGINE_CREATE_FUNC(PopupTutorial)
    bool init() override;

    // A backslash and "n", or "¥n", also break the line.
    void setText(const std::string& text);
    // Shows the next page and drops it from the lines still to show.
    void setNextWord();
    void show(std::function<void()> onShown, std::function<void()> onClose);
    void hide(std::function<void()> onHidden);

    engine::Layout* getTouchArea() const { return touchArea; }
    void setTouchArea(engine::Layout* area) { touchArea = area; }
    const std::vector<std::string>& getRemainingLines() const { return lines; }

private:
    void onTouch();
    void putGimmickInPlaceOfImage();

    engine::Node* csb = nullptr;
    engine::Text* text = nullptr;
    engine::Layout* touchArea = nullptr;
    std::function<void()> closeCallback;
    std::vector<std::string> lines;
};
