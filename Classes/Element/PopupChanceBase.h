#pragma once

#include <engine/Node.h>

#include <functional>
#include <string>

#include "Element/ButtonKellAdapter.h"

// The frame of the popups around the quiz talk and of the settings: the popup's scene file as its
// child, hidden until shown, opened with "in_01" and closed with "out_01". While busy the buttons
// do nothing.
class PopupChanceBase : public engine::Node, public ButtonKellAdapter<int> {
public:
    static constexpr const char* kBlockTouchKey = "blockTouch";
    static constexpr float kBlockTouchSeconds = 0.5f;

    bool isShown() const { return shown; }
    bool isBusy() const { return busy; }
    engine::Node* getCsb() const { return csb; }

protected:
    explicit PopupChanceBase(std::string file) : file(std::move(file)) {}

    // Loads the scene file as the hidden popup's child; false when it cannot be loaded.
    bool initWithFile();
    // The touch layer above the popup's art, the buttons above the touch layer.
    void raiseTouchLayerAndButtons();
    // A node by a path of direct children ("comment/Text_02") below the scene file's root.
    engine::Node* nodeAt(const std::string& path) const;
    void setText(const std::string& path, const std::string& text) const;
    // Closed to shown: visible, "in_01" once; the callback runs at its end. False when already shown.
    bool open(std::function<void()> onOpened);
    // As open, busy until kBlockTouchSeconds after "in_01" has ended.
    bool openBlocked();
    // Shown to closed: "out_01" once, invisible at its end, then the callback. False when closed.
    bool close(std::function<void()> onClosed);

    bool shown = false;
    bool busy = false;

private:
    std::string file;
    engine::Node* csb = nullptr;  // a child
};
