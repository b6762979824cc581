#pragma once

#include <string>

#include "host/HostState.h"
#include "host/HostSurface.h"

namespace engine {
class Text;
}

namespace host {

// The host's one-line-or-more text field, drawn at the game's rectangle and edited in place: typed
// and pasted text goes in at the cursor, the keys move it and delete. It edits the host state's
// text, which is what the game reads back.
class TextFieldSurface : public HostSurface {
public:
    explicit TextFieldSurface(HostState::TextField& field);

    // Lays the field out afresh from the state (rectangle, text); the cursor goes to the end.
    void refresh();
    size_t cursor() const { return cursorAt; }

    Level level() const override { return Level::AppView; }

    bool takesText() const override { return isShown(); }
    void text(const std::string& typed) override;
    void key(engine::SurfaceLayer::Key key) override;

private:
    void redraw();
    size_t previousCharacter(size_t at) const;
    size_t nextCharacter(size_t at) const;

    HostState::TextField& field;
    size_t cursorAt = 0;  // a byte offset at a character's start
};

}  // namespace host
