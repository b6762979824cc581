/*
 * Runs an SDL window for the game: each update() sets the text input state, drains the events,
 * renders the stage and shows the picture. open() must succeed first; what it created before a
 * failure stays in the members for the destructor. Touches, wheel positions and the drawn picture
 * share the mapping from fit(), so a click lands on what is seen there. Input goes to SurfaceLayer
 * or WebView, and touches the surfaces do not take go on to Director.
 */
#include "GameWindow.h"

#include <SDL.h>
#include <engine/Director.h>
#include <engine/Image.h>
#include <engine/Log.h>
#include <engine/SurfaceLayer.h>
#include <engine/WebView.h>

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Room for the window's frame and title bar, which the display's usable area does not leave out.
constexpr int kDecorationWidth = 32;
constexpr int kDecorationHeight = 64;
constexpr int kSmallestSide = 120;

}  // namespace

// Either variable with a non-empty value counts; no connection is tried, so open() may still fail.
bool GameWindow::displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

GameWindow::~GameWindow() {
    // Released in reverse order of creation: a texture belongs to its renderer and the renderer to
    // its window.
    if (texture)
        SDL_DestroyTexture(texture);
    if (painter)
        SDL_DestroyRenderer(painter);
    if (window)
        SDL_DestroyWindow(window);
    // All of SDL: the video system alone leaves its desktop-bus connection behind.
    if (started)
        SDL_Quit();
}

bool GameWindow::open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::logError("runner: no window: %s", SDL_GetError());
        return false;
    }
    // Set at once, so SDL is shut down even if a later step fails.
    started = true;
    const engine::Size frame = engine::Director::getInstance()->getOpenGLView()->getFrameSize();
    engine::Size size = frame;
    SDL_Rect usable{};
    // Without usable bounds the window takes the frame's own size; a usable area of 1920x1080
    // leaves 1888x1016 for the fit.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        size = WindowFit::windowFor(frame, engine::Size(static_cast<float>(usable.w - kDecorationWidth),
                                                        static_cast<float>(usable.h - kDecorationHeight)));
    }
    // SDL reads this hint when a texture is created, so it has to come before present() makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window =
        SDL_CreateWindow("Sparvo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         static_cast<int>(size.width), static_cast<int>(size.height), SDL_WINDOW_RESIZABLE);
    if (window)
        painter = SDL_CreateRenderer(window, -1, 0);
    if (!window || !painter) {
        engine::logError("runner: no window: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window, kSmallestSide, kSmallestSide);
    // SDL starts with the keyboard typing; here it types only into a text field.
    SDL_StopTextInput();
    engine::logInfo("runner: window %dx%d for a %gx%g frame", static_cast<int>(size.width),
                    static_cast<int>(size.height), frame.width, frame.height);
    return true;
}

// Worked out anew on each call, since the player may have resized the window.
WindowFit GameWindow::fit() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return {engine::Size(static_cast<float>(width), static_cast<float>(height)), view->getFrameSize(),
            view->getDesignResolutionSize()};
}

// A touch lasts from a press on the picture to the release, remembered in pressed. Only the press
// is checked against the bars, so a drag that leaves the picture goes on and its release still
// ends it; moves and releases without such a press are dropped.
void GameWindow::touch(engine::TouchPhase phase, int x, int y) {
    const WindowFit mapping = fit();
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    if (phase == engine::TouchPhase::Began) {
        // A press on a bar is no touch.
        if (!mapping.covers(point))
            return;
        pressed = true;
    } else if (!pressed) {
        return;
    }
    if (phase == engine::TouchPhase::Ended)
        pressed = false;
    // The system's surfaces lie over the game and see the touch first.
    const engine::Vec2 design = mapping.toDesign(point);
    if (!engine::SurfaceLayer::getInstance().touch(phase, design))
        engine::Director::getInstance()->handleTouch(phase, 0, design);
}

void GameWindow::key(const SDL_KeyboardEvent& event) {
    using Key = engine::SurfaceLayer::Key;
    engine::SurfaceLayer& surfaces = engine::SurfaceLayer::getInstance();
    if ((event.keysym.mod & KMOD_CTRL) && event.keysym.sym == SDLK_v) {
        // SDL allocates the clipboard text, so it is given back with SDL_free.
        if (char* pasted = SDL_GetClipboardText()) {
            surfaces.text(pasted);
            SDL_free(pasted);
        }
        return;
    }
    // Enter produces no SDL_TEXTINPUT event, so the line break is sent from here.
    if (event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER) {
        surfaces.text("\n");
        return;
    }
    static constexpr std::pair<SDL_Keycode, Key> kEditing[] = {
        {SDLK_BACKSPACE, Key::Backspace}, {SDLK_DELETE, Key::Delete}, {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},         {SDLK_HOME, Key::Home},     {SDLK_END, Key::End}};
    for (const auto& [code, key] : kEditing) {
        if (event.keysym.sym == code)
            surfaces.key(key);
    }
}

void GameWindow::followTextInput() {
    // The keyboard types into the system's text field only while one is on screen.
    const bool wanted = engine::SurfaceLayer::getInstance().takesText();
    // SDL is told only of a change; typing starts false, matching the stop in open().
    if (wanted == typing)
        return;
    typing = wanted;
    if (typing)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void GameWindow::wheel(float deltaX, float deltaY) {
    int x = 0;
    int y = 0;
    // Only the distances are passed in, so the pointer's place is asked of SDL.
    SDL_GetMouseState(&x, &y);
    const WindowFit mapping = fit();
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    if (!mapping.covers(point))
        return;
    // A notch scrolls a page by about three lines; SDL's y grows upward.
    constexpr float kUnitsPerNotch = 120;
    // One notch up is a y of 1 in SDL and becomes -120 here.
    engine::WebView::scrollAt(mapping.toDesign(point), deltaX * kUnitsPerNotch, -deltaY * kUnitsPerNotch);
}

void GameWindow::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                // The rest of the queue is still handled; update() reports the close afterwards.
                closed = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    touch(event.type == SDL_MOUSEBUTTONDOWN ? engine::TouchPhase::Began
                                                            : engine::TouchPhase::Ended,
                          event.button.x, event.button.y);
                break;
            case SDL_MOUSEMOTION:
                touch(engine::TouchPhase::Moved, event.motion.x, event.motion.y);
                break;
            case SDL_TEXTINPUT:
                engine::SurfaceLayer::getInstance().text(event.text.text);
                break;
            case SDL_KEYDOWN:
                key(event.key);
                break;
            case SDL_MOUSEWHEEL:
                wheel(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
                break;
            default:
                break;
        }
    }
}

void GameWindow::present(const engine::Image& frame) {
    // The texture is reused while the frame keeps its size; if making one fails, the pointer stays
    // null and the next frame tries again.
    if (!texture || textureWidth != frame.getWidth() || textureHeight != frame.getHeight()) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(painter, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                    frame.getWidth(), frame.getHeight());
        textureWidth = frame.getWidth();
        textureHeight = frame.getHeight();
        if (!texture) {
            engine::logError("runner: cannot show the frame: %s", SDL_GetError());
            return;
        }
    }
    // The last argument is the length of a row in bytes: four per RGBA pixel, so 2560 for a width
    // of 640.
    SDL_UpdateTexture(texture, nullptr, frame.getPixels().data(), frame.getWidth() * 4);
    // The renderer's output may have more pixels than the window on a dense display.
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(painter, &outputWidth, &outputHeight);
    WindowFit output = fit();
    // Only the window size is replaced, so the same fit is worked out in output pixels: an 800x600
    // window may have an output of 1600x1200.
    output.window = engine::Size(static_cast<float>(outputWidth), static_cast<float>(outputHeight));
    const engine::Rect place = output.picture();
    const SDL_Rect target{
        static_cast<int>(std::lround(place.origin.x)), static_cast<int>(std::lround(place.origin.y)),
        static_cast<int>(std::lround(place.size.width)), static_cast<int>(std::lround(place.size.height))};
    // The clear paints the bars, since the copy covers only the target; the notice comes last to
    // lie on top.
    SDL_SetRenderDrawColor(painter, 0, 0, 0, 255);
    SDL_RenderClear(painter);
    SDL_RenderCopy(painter, texture, nullptr, &target);
    notice.draw(painter, outputWidth);
    SDL_RenderPresent(painter);
}

bool GameWindow::update() {
    if (!window || closed)
        return false;
    followTextInput();
    handleEvents();
    // The stage is rendered after the events, so it shows what they changed; without a frame
    // nothing is presented this time.
    engine::RefPtr<engine::Image> frame(renderer.renderStage());
    if (frame)
        present(*frame);
    return !closed;
}
