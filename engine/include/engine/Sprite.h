#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& imageFile);
    Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    void setTexture(const std::string& imageFile) { _imageFile = imageFile; }
    const std::string& getImageFile() const { return _imageFile; }

private:
    std::string _imageFile;
};

}  // namespace engine
