#pragma once

#include <engine/Renderer.h>

#include <memory>

struct SDL_Window;

// The desktop window: shows every drawn frame and turns the mouse into the game's one touch.
// Opens only where there is a display.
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

private:
    void handleEvents();
    bool closed = false;
    bool pressed = false;
    SDL_Window* window = nullptr;
    engine::Renderer renderer;
};
