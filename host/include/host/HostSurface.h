#pragma once

#include <engine/Geometry.h>
#include <engine/Node.h>
#include <engine/Ref.h>
#include <engine/SurfaceLayer.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace host {

// A surface the desktop host draws over the game in the plain look of the phone's system, not in
// the game's art. Laid out in design units from the top-left corner, as the phone places its views.
class HostSurface : public engine::SurfaceLayer::Surface {
public:
    using Level = engine::SurfaceLayer::Level;

    // The system's look.
    static constexpr engine::Color4B kInk{33, 33, 33, 255};
    static constexpr engine::Color4B kPaper{250, 250, 250, 255};
    static constexpr engine::Color4B kAccent{0, 121, 107, 255};
    static constexpr engine::Color4B kShade{0, 0, 0, 140};

    HostSurface();
    ~HostSurface() override;

    void show();
    void hide();
    bool isShown() const;

    const engine::Node* root() const override { return rootNode.get(); }
    // A modal surface takes every touch; others only those on their own area and buttons.
    bool touch(engine::TouchPhase phase, const engine::Vec2& point) override;
    bool covers(const engine::Vec2& point) const override;
    bool isModal() const override { return modal; }

    static engine::Size screenSize();

protected:
    // Rectangles from the top-left corner, in design units.
    engine::Node* addBox(const engine::Rect& rect, const engine::Color4B& colour);
    engine::Text* addLabel(const std::string& text, const engine::Rect& rect, float fontSize,
                           const engine::Color4B& colour);
    // Runs `pressed` when a touch begins and ends on the rectangle.
    void addButton(const engine::Rect& rect, std::function<void()> pressed);
    void setModal(bool takesEveryTouch) { modal = takesEveryTouch; }
    // Touches on it are the surface's even where it has no button.
    void setTouchArea(const engine::Rect& rect) { touchArea = rect; }
    void clear();

private:
    struct ButtonArea {
        engine::Rect rect;  // node space: from the bottom-left
        std::function<void()> pressed;
    };
    engine::Rect toNodeSpace(const engine::Rect& fromTopLeft) const;
    int buttonAt(const engine::Vec2& point) const;
    void place(engine::Node* node, const engine::Rect& rect);

    engine::RefPtr<engine::Node> rootNode;
    std::vector<ButtonArea> buttons;
    int pressedButton = -1;
    bool modal = false;
    engine::Rect touchArea;
};

}  // namespace host
