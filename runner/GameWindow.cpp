#include "GameWindow.h"

#include <SDL.h>
#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Log.h>

#include <cstdlib>

namespace {

// Window pixels to design units, with the origin at the bottom-left as the game expects.
engine::Vec2 toDesign(int x, int y) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    const engine::Size design = view->getDesignResolutionSize();
    const float scale = view->getScale();
    const float offsetX = (frame.width - design.width * scale) / 2;
    const float offsetY = (frame.height - design.height * scale) / 2;
    return {(static_cast<float>(x) - offsetX) / scale,
            design.height - (static_cast<float>(y) - offsetY) / scale};
}

}  // namespace

bool GameWindow::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

GameWindow::~GameWindow() {
    if (window) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool GameWindow::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::logError("runner: no window: %s", SDL_GetError());
        return false;
    }
    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    window = SDL_CreateWindow("Sparvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(frame.width), static_cast<int>(frame.height), 0);
    if (!window) {
        engine::logError("runner: no window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

void GameWindow::handleEvents() {
    engine::Director* director = engine::Director::getInstance();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                closed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT)
                    break;
                pressed = true;
                director->handleTouch(engine::TouchPhase::Began, 0, toDesign(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (pressed)
                    director->handleTouch(engine::TouchPhase::Moved, 0,
                                          toDesign(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !pressed)
                    break;
                pressed = false;
                director->handleTouch(engine::TouchPhase::Ended, 0, toDesign(event.button.x, event.button.y));
                break;
            default:
                break;
        }
    }
}

bool GameWindow::update() {
    if (!window || closed)
        return false;
    handleEvents();
    engine::RefPtr<engine::Image> frame(renderer.renderStage());
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (frame && target) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(frame->getPixels().data()), frame->getWidth(), frame->getHeight(), 32,
            frame->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
        if (picture) {
            SDL_BlitSurface(picture, nullptr, target, nullptr);
            SDL_FreeSurface(picture);
            SDL_UpdateWindowSurface(window);
        }
    }
    return !closed;
}
