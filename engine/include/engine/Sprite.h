#pragma once

#include <string>

#include "engine/Node.h"
#include "engine/Picture.h"

namespace engine {

// A picture whose content size is the pixel size of its texture or frame. A sprite whose file
// cannot be loaded keeps the name and draws as a labelled box.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageFile);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

    void setTexture(const std::string& imageFile) { show(Picture::fromFile(imageFile)); }
    void setTexture(Texture2D* texture) { show(Picture::fromTexture(texture)); }
    void setSpriteFrame(SpriteFrame* frame) { show(Picture::fromFrame(frame)); }
    void setSpriteFrame(const std::string& frameName) { show(Picture::fromFrameName(frameName)); }
    Texture2D* getTexture() const { return _picture.getTexture(); }
    const std::string& getImageFile() const { return _picture.getName(); }
    const Picture& getPicture() const { return _picture; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

private:
    void show(Picture picture);

    Picture _picture;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine
