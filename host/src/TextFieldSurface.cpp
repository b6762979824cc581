/*
 * Draws the text field and edits the host state's string directly, so the game reads back what was
 * typed. text and key change the string and the cursor, then redraw rebuilds the nodes. cursorAt
 * must stay within the text and at the start of a UTF-8 character; after an outside change to the
 * string, refresh has to run before further editing.
 */
#include "host/TextFieldSurface.h"

#include <engine/Widget.h>

#include "host/TextWrap.h"

namespace host {
namespace {

constexpr float kFontSize = 24;
constexpr float kPadding = 10;
constexpr float kBorder = 3;

// UTF-8 bytes after the first of a character have the form 10xxxxxx: 0x81 & 0xC0 is 0x80, while a
// leading 0xE3 gives 0xC0.
bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

TextFieldSurface::TextFieldSurface(HostState::TextField& field) : field(field) {}

void TextFieldSurface::refresh() {
    cursorAt = field.text.size();
    redraw();
}

void TextFieldSurface::redraw() {
    clear();
    const engine::Rect box{field.x, field.y, field.width, field.height};
    // The field has no buttons, so without this area touches on it would pass through.
    setTouchArea(box);
    addBox(box, kAccent);
    const engine::Rect inside{box.origin.x + kBorder, box.origin.y + kBorder, box.size.width - 2 * kBorder,
                              box.size.height - 2 * kBorder};
    auto* paper = static_cast<engine::Layout*>(addBox(inside, engine::Color4B{255, 255, 255, 255}));
    // A text longer than the field is cut at its edges, as the phone's field scrolls it.
    paper->setClippingEnabled(true);
    const bool empty = field.text.empty();
    // The cursor is a "|" put into the shown copy, so it wraps with the text and never reaches the
    // string the game reads.
    const std::string shown =
        empty ? "|" + field.placeholder : field.text.substr(0, cursorAt) + "|" + field.text.substr(cursorAt);
    const std::string wrapped = TextWrap::wrap(shown, inside.size.width - 2 * kPadding, kFontSize);
    const float height = static_cast<float>(TextWrap::lineCount(wrapped)) * kFontSize * 1.3f;
    engine::Text* label = addLabel(
        wrapped,
        {inside.origin.x + kPadding, inside.origin.y + kPadding, inside.size.width - 2 * kPadding, height},
        kFontSize, empty ? engine::Color4B{158, 158, 158, 255} : kInk);
    label->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    // The label must become a child of the paper to be clipped by it. The reference keeps it alive
    // between leaving the old parent and joining the new one.
    engine::RefPtr<engine::Node> keep(label);
    label->removeFromParent();
    // Positions are relative to the parent: with the paper at x = 23 and the label at 33, the
    // label's new x is 10.
    label->setPosition(label->getPosition() - paper->getPosition());
    paper->addChild(label);
}

// Steps back over continuation bytes to a leading one: in two characters of three bytes each, 6
// goes to 5, 4 and then 3. At 0 it stays.
size_t TextFieldSurface::previousCharacter(size_t at) const {
    while (at > 0 && isContinuation(field.text[--at])) {
    }
    return at;
}

// The same going forward: 0 passes 1 and 2 and stops at 3. At the end it returns the text's size.
size_t TextFieldSurface::nextCharacter(size_t at) const {
    if (at >= field.text.size())
        return field.text.size();
    ++at;
    while (at < field.text.size() && isContinuation(field.text[at]))
        ++at;
    return at;
}

void TextFieldSurface::text(const std::string& typed) {
    std::string clean;
    for (char c : typed) {
        // Pasted line ends arrive in every platform's spelling; the field keeps "\n" only.
        if (c != '\r')
            clean += c;
    }
    field.keyboardOpen = true;
    field.text.insert(cursorAt, clean);
    // Advances by the bytes actually inserted: "a\r\nb" goes in as three bytes, not four.
    cursorAt += clean.size();
    redraw();
}

void TextFieldSurface::key(engine::SurfaceLayer::Key key) {
    using Key = engine::SurfaceLayer::Key;
    // At the edges the steps return the cursor itself, so Backspace at the start and Delete at the
    // end erase nothing.
    switch (key) {
        case Key::Backspace: {
            const size_t from = previousCharacter(cursorAt);
            field.text.erase(from, cursorAt - from);
            cursorAt = from;
            break;
        }
        case Key::Delete:
            field.text.erase(cursorAt, nextCharacter(cursorAt) - cursorAt);
            break;
        case Key::Left:
            cursorAt = previousCharacter(cursorAt);
            break;
        case Key::Right:
            cursorAt = nextCharacter(cursorAt);
            break;
        case Key::Home:
            cursorAt = 0;
            break;
        case Key::End:
            cursorAt = field.text.size();
            break;
    }
    redraw();
}

}  // namespace host
