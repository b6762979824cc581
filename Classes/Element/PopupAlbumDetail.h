#pragma once

#include <engine/Node.h>

#include <functional>
#include <string>

#include "Element/ButtonKellAdapter.h"

// What the album's detail popups share: their scene file, opened with "in_01" and closed with
// "out_01", a close button and one action button, and a close callback that runs once after the
// popup has hidden. The album makes each popup once and shows it again and again.
class PopupShare;

class PopupAlbumDetail : public engine::Node, public ButtonKellAdapter<int> {
public:
    enum kButton : int { kButtonClose = 0, kButtonAction = 2 };

    bool init() override;
    virtual void hide();
    bool isShown() const { return shown; }
    void setOnClosePopup(std::function<void()> callback) { onClosePopup = std::move(callback); }
    const std::function<void()>& getOnClosePopup() const { return onClosePopup; }
    engine::Node* getCsbNode() const { return csbNode; }
    const std::string& getCsbFile() const { return csbFile; }
    // The share popup of the talk and character details; none on a story's.
    PopupShare* getSharePopup() const { return sharePopup; }

protected:
    explicit PopupAlbumDetail(std::string csbFile) : csbFile(std::move(csbFile)) {}
    // The popup's own set-up, once its file is in.
    virtual void setUp() = 0;
    // The action button: share or play.
    virtual void onPressedButtonAction() = 0;
    // After "out_01", once the popup is invisible.
    virtual void onHidden() {}

    // False, and nothing changes, while the popup is shown already.
    bool beginShow();
    void reveal();
    engine::Node* commentChild(const std::string& name) const;
    void setCommentText(const std::string& name, const std::string& text) const;
    // "スパルヴォポイント+N", as both detail popups write the points.
    static std::string pointsText(long long points);
    void playAnimation(const std::string& animation, std::function<void()> done);
    void bindButtons();
    void addSharePopup();
    // Opens the owned share popup as the album's.
    void openShare();

private:
    std::string csbFile;
    engine::Node* csbNode = nullptr;  // a child
    bool shown = false;
    std::function<void()> onClosePopup;
    PopupShare* sharePopup = nullptr;  // a child
};
