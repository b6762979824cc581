/*
 * Builds a modal dialog, centred on a shaded screen: an optional title, a wrapped message and a
 * row of buttons. The constructor works out the height from the wrapped text and places everything
 * once. A pressed button goes through press, which hides the dialog and then reports the button's
 * index. Without a labelled button, the owner has to close it.
 */
#include "host/DialogSurface.h"

#include <engine/Widget.h>

#include "host/TextWrap.h"

namespace host {
namespace {

constexpr float kWidth = 540;
constexpr float kPadding = 36;
constexpr float kTitleSize = 30;
constexpr float kMessageSize = 24;
constexpr float kLineHeight = 1.45f;
constexpr float kButtonHeight = 84;
constexpr float kButtonSize = 22;

}  // namespace

DialogSurface::DialogSurface(const std::string& title, const std::string& message,
                             const std::vector<std::string>& buttons, std::function<void(int)> answered)
    : message(message), answered(std::move(answered)) {
    setModal(true);
    const engine::Size screen = screenSize();
    // 540 less 36 on either side leaves 468, which takes 19 wide characters of the message at size
    // 24.
    const float inner = kWidth - 2 * kPadding;
    const std::string wrapped = TextWrap::wrap(message, inner, kMessageSize);
    // An untitled dialog reserves no room here. With a title (43.5 + 18) and a message of one line
    // (34.8) the total height is 36 + 61.5 + 34.8 + 18 + 84 = 234.3.
    const float titleHeight = title.empty() ? 0 : kTitleSize * kLineHeight + kPadding / 2;
    const float messageHeight = TextWrap::lineCount(wrapped) * kMessageSize * kLineHeight;
    const float height = kPadding + titleHeight + messageHeight + kPadding / 2 + kButtonHeight;
    const float left = (screen.width - kWidth) / 2;
    const float top = (screen.height - height) / 2;

    // The shade goes in before the paper and the paper before the labels, so that each lies over
    // the one before.
    addBox({0, 0, screen.width, screen.height}, kShade);
    addBox({left, top, kWidth, height}, kPaper);
    float y = top + kPadding;
    if (!title.empty()) {
        addLabel(TextWrap::wrap(title, inner, kTitleSize),
                 {left + kPadding, y, inner, kTitleSize * kLineHeight}, kTitleSize, kInk)
            ->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
        y += titleHeight;
    }
    addLabel(wrapped, {left + kPadding, y, inner, messageHeight}, kMessageSize, kInk)
        ->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);

    // Buttons share the bottom row, the first on the left; an empty label is no button.
    std::vector<int> shown;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].empty())
            shown.push_back(static_cast<int>(i));
    }
    if (shown.empty())
        return;
    const float rowTop = top + height - kButtonHeight;
    addBox({left, rowTop, kWidth, 2}, engine::Color4B{224, 224, 224, 255});
    // Shown buttons share the width equally: three get 180 each, two get 270.
    const float cell = kWidth / static_cast<float>(shown.size());
    for (size_t n = 0; n < shown.size(); ++n) {
        const engine::Rect area{left + cell * static_cast<float>(n), rowTop, cell, kButtonHeight};
        if (n > 0)
            addBox({area.origin.x, rowTop, 2, kButtonHeight}, engine::Color4B{224, 224, 224, 255});
        addLabel(TextWrap::wrap(buttons[static_cast<size_t>(shown[n])], cell - 16, kButtonSize), area,
                 kButtonSize, kAccent);
        // The answer carries the position in the caller's list, not in the row: with labels "Yes",
        // "" and "No", the second button shown reports 2.
        const int index = shown[n];
        addButton(area, [this, index] { press(index); });
    }
}

// Hides before answering, so the dialog is already off the layer if the answer opens another
// surface.
void DialogSurface::press(int button) {
    hide();
    // Last: the answer may delete this dialog.
    if (answered)
        answered(button);
}

}  // namespace host
