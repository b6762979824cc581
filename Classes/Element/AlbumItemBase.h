#pragma once

#include <engine/Node.h>

#include <string>

namespace engine {
class Text;
}

// The part the three album list cells share: the cell's scene file with its name text and its
// picture, and the locked or unlocked look.
class AlbumItemBase : public engine::Node {
public:
    void initUI();
    engine::Node* getCsbNode() const { return csbNode; }
    engine::Text* getNameNode() const { return nameNode; }
    void setNameNode(engine::Text* node) { nameNode = node; }
    engine::Node* getImageNode() const { return imageNode; }
    void setImageNode(engine::Node* node) { imageNode = node; }

    // Plays "on" when unlocked, else the file's locked animation.
    virtual void setLock(bool unlocked);

protected:
    AlbumItemBase(std::string csbFile, std::string lockedAnimation)
        : csbFile(std::move(csbFile)), lockedAnimation(std::move(lockedAnimation)) {}
    void showName(const std::string& name);
    void showPicture(const std::string& file);

private:
    std::string csbFile;
    std::string lockedAnimation;
    engine::Node* csbNode = nullptr;
    engine::Text* nameNode = nullptr;
    engine::Node* imageNode = nullptr;
};
