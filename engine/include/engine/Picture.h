#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// What a sprite, image view or button face shows: a rectangle of a texture, or the name of a
// file or frame that could not be loaded, which the renderer draws as a labelled box.
class Picture {
public:
    Picture() = default;
    static Picture fromFile(const std::string& imageFile);  // through the texture cache
    static Picture fromFrameName(const std::string& frameName);
    static Picture fromTexture(Texture2D* texture);
    static Picture fromFrame(SpriteFrame* frame);

    bool isEmpty() const { return _name.empty() && !_texture; }
    bool isLoaded() const { return static_cast<bool>(_texture); }
    const std::string& getName() const { return _name; }
    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRect() const { return _rect; }  // texture pixels from the top-left corner
    Size getSize() const { return _rect.size; }

private:
    std::string _name;
    RefPtr<SpriteFrame> _frame;  // held, so the frame cache sees it in use
    RefPtr<Texture2D> _texture;
    Rect _rect;
};

}  // namespace engine
