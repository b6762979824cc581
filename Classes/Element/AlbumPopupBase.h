#pragma once

#include <engine/Node.h>

#include <functional>
#include <string>

#include "Element/ButtonKellAdapter.h"

// A card popup shown outside the album: its scene file with the "popup_in" and "popup_out"
// animations, a main button and a share button that its owner hears through one callback.
class AlbumPopupBase : public engine::Node, public ButtonKellAdapter<int> {
public:
    enum kBtn : int { kBtnMain = 0, kBtnShare = 4 };
    static constexpr const char* kBalloonFile = "csb/pelu_UI/res/fever_balloon.csb";

    ~AlbumPopupBase() override;

    bool initUI(const std::string& file);
    void initButtonEvent();
    virtual void show(std::function<void()> callback);
    virtual void hide(std::function<void()> callback);
    virtual void pushBtn();
    virtual void pushShareBtn();
    virtual engine::Node* getIconScrollLeft() const { return iconScrollLeft; }
    virtual void setIconScrollLeft(engine::Node* node) { iconScrollLeft = node; }
    virtual engine::Node* getIconScrollRight() const { return iconScrollRight; }
    virtual void setIconScrollRight(engine::Node* node) { iconScrollRight = node; }
    virtual engine::Node* getPopupBase() const { return popupBase; }
    virtual void setPopupBase(engine::Node* node) { popupBase = node; }
    void setBalloonVisible(bool visible);

    engine::Node* getCsbNode() const { return csbNode; }
    const std::string& getCsbFile() const { return csbFile; }

    // Set by the owner; told which button was pressed.
    std::function<void(kBtn)> buttonCallback;

protected:
    void playAnimation(const std::string& animation, std::function<void()> callback);

private:
    engine::Node* csbNode = nullptr;  // a child, also held by a reference of its own
    std::string csbFile;
    engine::Node* popupBase = nullptr;
    engine::Node* iconScrollLeft = nullptr;
    engine::Node* iconScrollRight = nullptr;
};
