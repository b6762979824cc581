#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// A message of the runner's own drawn across the top of the window over the game, such as why the
// edited content does not pack; the game's frame and screen captures never hold it.
class WindowNotice {
public:
    WindowNotice() = default;
    WindowNotice(const WindowNotice&) = delete;
    WindowNotice& operator=(const WindowNotice&) = delete;
    ~WindowNotice();

    // Empty clears it.
    void show(const std::string& text);
    void draw(SDL_Renderer* painter, int outputWidth);

private:
    std::string text;
    bool textChanged = false;
    TTF_Font* font = nullptr;
    bool fontTried = false;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
};
