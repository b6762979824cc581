/*
 * Lays out a toast from the top down: a shadow, a paper box, the app name, then the text. The text
 * is wrapped to the inner width first, since its line count sets the height of both boxes.
 */
#include "host/ToastSurface.h"

#include <engine/Widget.h>

#include "host/TextWrap.h"

namespace host {
namespace {

constexpr float kMargin = 20;
constexpr float kPadding = 20;
constexpr float kNameSize = 20;
constexpr float kTextSize = 24;

}  // namespace

ToastSurface::ToastSurface(const std::string& appName, const std::string& text) {
    const float width = screenSize().width - 2 * kMargin;
    const float inner = width - 2 * kPadding;
    const std::string wrapped = TextWrap::wrap(text, inner, kTextSize);
    const float textHeight = static_cast<float>(TextWrap::lineCount(wrapped)) * kTextSize * 1.4f;
    // With two wrapped lines textHeight is 2 * 24 * 1.4 = 67.2, so the box is 20 + 30 + 67.2 + 20
    // = 137.2 high.
    const float height = kPadding + kNameSize * 1.5f + textHeight + kPadding;
    addBox({kMargin, kMargin + 3, width, height}, engine::Color4B{0, 0, 0, 60});
    addBox({kMargin, kMargin, width, height}, kPaper);
    addLabel(appName, {kMargin + kPadding, kMargin + kPadding, inner, kNameSize * 1.5f}, kNameSize, kAccent)
        ->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    addLabel(wrapped, {kMargin + kPadding, kMargin + kPadding + kNameSize * 1.5f, inner, textHeight},
             kTextSize, kInk)
        ->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
}

}  // namespace host
