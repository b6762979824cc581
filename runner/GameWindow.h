#pragma once

#include <engine/Event.h>
#include <engine/Renderer.h>

#include "WindowFit.h"
#include "WindowNotice.h"

struct SDL_KeyboardEvent;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

// The desktop window: shows every drawn frame scaled to the window, the aspect kept with bars, and
// turns the mouse into the game's one touch and its wheel into a web view's scrolling; the system's
// surfaces over the game take their touches and the keyboard first. Opens only where there is a
// display, sized to fit it; the player may resize it.
class GameWindow {
public:
    static bool displayAvailable();

    GameWindow() = default;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;
    ~GameWindow();

    // False (logged) when no window could be opened.
    bool open();
    // Draws the stage and hands the window's events to the game; false once the window was closed.
    bool update();
    // A message of the runner's over the game, until it is cleared with an empty one.
    void showNotice(const std::string& text) { notice.show(text); }

private:
    void handleEvents();
    void touch(engine::TouchPhase phase, int x, int y);
    // Editing keys and pasting, for the system's text field.
    void key(const SDL_KeyboardEvent& event);
    void followTextInput();
    void wheel(float deltaX, float deltaY);
    void present(const engine::Image& frame);
    WindowFit fit() const;

    bool started = false;
    bool closed = false;
    bool pressed = false;
    bool typing = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* painter = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    engine::Renderer renderer{engine::Renderer::Holds::Screen};
    WindowNotice notice;
};
