// Sections: transforms; collecting what to draw; drawing each kind; entry points.
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Painter.h"
#include "engine/Director.h"
#include "engine/ListView.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SurfaceLayer.h"
#include "engine/WebView.h"
#include "engine/Widget.h"

namespace engine {
namespace {

constexpr Color4B kBackground{0, 0, 0, 255};
// Fill for the labelled box that stands in for an unloaded picture, used when the node's own
// colour is plain white and so gives no tint to show.
constexpr Color4B kMissingPicture{200, 200, 200, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// ---- Transforms ------------------------------------------------------------------------------

// Node transforms never rotate in the plane, so node space maps to pixels by a scale and an offset
// per axis; a negative scale is a mirror.
struct Transform {
    float sx = 1, sy = 1, tx = 0, ty = 0;

    // Scales first, then shifts, on each axis by itself.
    Vec2 apply(const Vec2& p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // Applies inner first and this one after it, so a parent calls then() with its child's
    // transform. With {2, -2, 0, 100} outside and {1, 1, 10, 5} inside the result is {2, -2, 20,
    // 90}: the child's origin goes to (10, 5) and from there to (20, 90).
    Transform then(const Transform& inner) const {
        return {sx * inner.sx, sy * inner.sy, sx * inner.tx + tx, sy * inner.ty + ty};
    }
    // A node's box of w×h in pixels, with whether it is mirrored on each axis.
    SDL_FRect box(float w, float h, bool& mirrorX, bool& mirrorY) const {
        // Under a negative scale the two opposite corners change places, so the minimum and the
        // absolute difference below keep the box's origin at its top left and its size from going
        // negative. The mirroring survives only in the two flags.
        const Vec2 a = apply({0, 0});
        const Vec2 b = apply({w, h});
        mirrorX = sx < 0;
        mirrorY = sy < 0;
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

// Gives the transform from a node's own space to its parent's. The offset is chosen so that the
// anchor point lands on the node's position: at x 300, width 100, anchor 0.5 and scale 2, tx is
// 300 - 50 * 2 = 200, and the anchor at 50 maps back to 300.
Transform localTransform(const Node& node) {
    // A scene is placed by its origin, whatever its anchor point says.
    const bool scene = dynamic_cast<const Scene*>(&node) != nullptr;
    const Size& size = node.getContentSize();
    const Vec2 anchor =
        scene ? Vec2() : Vec2(node.getAnchorPoint().x * size.width, node.getAnchorPoint().y * size.height);
    // Turning about the vertical axis foreshortens x; at 180 degrees it mirrors.
    const float turn = std::cos(node.getRotationSkewY() * std::numbers::pi_v<float> / 180);
    // The turn goes into sx before the offset is worked out, so the node turns about its anchor
    // and not about its left edge.
    const float sx = node.getScaleX() * turn;
    const float sy = node.getScaleY();
    return {sx, sy, node.getPositionX() - anchor.x * sx, node.getPositionY() - anchor.y * sy};
}

SDL_Rect toPixels(const SDL_FRect& rect) {
    const int x0 = static_cast<int>(std::floor(rect.x)), y0 = static_cast<int>(std::floor(rect.y));
    const int x1 = static_cast<int>(std::ceil(rect.x + rect.w)),
              y1 = static_cast<int>(std::ceil(rect.y + rect.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

// An absent a means no clip yet, so b is taken whole. Rectangles that don't meet give an empty
// rectangle and not nullopt, which would mean unclipped and let hidden nodes show.
std::optional<SDL_Rect> intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
    if (!a)
        return b;
    SDL_Rect out{};
    if (!SDL_IntersectRect(&*a, &b, &out))
        return SDL_Rect{0, 0, 0, 0};
    return out;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ---- Collecting what to draw -----------------------------------------------------------------

struct Item {
    // Borrowed: the node tree has to stay as it is until the items collected from it have been
    // drawn.
    const Node* node;
    Transform transform;  // node space to pixels
    // The node's opacity already multiplied with that of its ancestors.
    std::uint8_t opacity;
    // In pixels. No value means unclipped, while an empty rectangle means that nothing can show.
    std::optional<SDL_Rect> clip;
};

// Walks the tree depth first and appends items in drawing order, back to front. An invisible node
// takes its whole subtree out with it.
void collect(const Node& node, const Transform& parent, float parentOpacity, std::optional<SDL_Rect> clip,
             std::vector<Item>& items) {
    if (!node.isVisible())
        return;
    const Transform transform = parent.then(localTransform(node));
    // Carried down as a fraction and rounded only when an item is made, so deep trees don't pile
    // up rounding errors. A node at 128 inside a parent at 128 comes out as 64.
    const float opacity = parentOpacity * node.getOpacity() / 255.0f;
    std::optional<SDL_Rect> childClip = clip;
    // A clipping layout narrows the clip it inherited and can't widen it, so nested layouts show
    // only where their boxes overlap.
    if (auto* layout = dynamic_cast<const Layout*>(&node); layout && layout->isClippingEnabled()) {
        bool mx, my;
        childClip = intersect(
            clip, toPixels(transform.box(node.getContentSize().width, node.getContentSize().height, mx, my)));
    }
    const auto& children = node.getChildren();
    size_t i = 0;
    // Children with a negative local z go behind their parent. The walk stops at the first child
    // that isn't negative, so it relies on the children being ordered by local z.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collect(*children[i], transform, opacity, childClip, items);
    // The node gets the clip it inherited, not childClip: a layout clips its children but not its
    // own background.
    items.push_back({&node, transform, static_cast<std::uint8_t>(std::lround(opacity * 255)), clip});
    for (; i < children.size(); ++i)
        collect(*children[i], transform, opacity, childClip, items);
}

// ---- Drawing each kind -----------------------------------------------------------------------

void drawPicture(Painter& painter, const Item& item, const Picture& picture, bool flipX, bool flipY) {
    const Size& size = item.node->getContentSize();
    bool mirrorX, mirrorY;
    const SDL_FRect box = item.transform.box(size.width, size.height, mirrorX, mirrorY);
    // A loaded picture is drawn from its part of the texture. One that has a name but isn't loaded
    // shows as a box labelled with its file name, and one with neither draws nothing.
    if (picture.isLoaded()) {
        const Rect& r = picture.getRect();
        const SDL_Rect source{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                              static_cast<int>(r.size.width), static_cast<int>(r.size.height)};
        // Pixel rows run down while node space runs up: an unmirrored node is drawn as is.
        painter.texture(*picture.getTexture(), source, box, mirrorX != flipX, !mirrorY != flipY,
                        item.opacity);
    } else if (!picture.getName().empty()) {
        const Color4B& tint = item.node->getColor();
        painter.labelledBox(box, tint == kWhite ? kMissingPicture : tint, baseName(picture.getName()),
                            item.opacity);
    }
}

// Draws the shadow, then the text over it, both with the same string, size and squeeze, so that
// they match glyph for glyph.
void drawText(Painter& painter, const Item& item, const Text& text) {
    const Size& size = text.getContentSize();
    bool mirrorX, mirrorY;
    const SDL_FRect box = item.transform.box(size.width, size.height, mirrorX, mirrorY);
    const float pixelSize = text.getFontSize() * std::abs(item.transform.sy);
    // Scale X squeezes the glyphs themselves: long balloon texts are narrowed to fit.
    const float squeezeX = item.transform.sy == 0 ? 1 : std::abs(item.transform.sx / item.transform.sy);
    // Takes the colour by value, so the node's own stays as it was. An alpha of 200 at opacity 128
    // gives 25600 / 255, cut to 100.
    auto withOpacity = [&](Color4B colour) {
        colour.a = static_cast<std::uint8_t>(colour.a * item.opacity / 255);
        return colour;
    };
    // A text with a box of its own is fitted into it; one without is drawn as it is.
    const std::string* shown = &text.getString();
    float shownPixelSize = pixelSize;
    if (size.width > 0 && size.height > 0 && item.transform.sy != 0) {
        const float scale = std::abs(item.transform.sy);
        // The fit works with font sizes in node units, and only its answer is scaled to pixels.
        // The pointer shown goes on into this layout after the block ends, so the layout has to
        // last until both draws below are done.
        const TextFit::Layout& layout = painter.fitText(text.getString(), text.getFontSize(),
                                                        Text::kSmallestFittedFontSize, box, scale, squeezeX);
        shown = &layout.text;
        shownPixelSize = layout.fontSize * scale;
    }
    const bool left = text.getTextHorizontalAlignment() == TextHAlignment::LEFT;
    const TextShadow& shadow = text.getShadow();
    if (shadow.enabled) {
        SDL_FRect shifted = box;
        // The x offset ignores mirroring, but y keeps the sign of sy, which the view makes
        // negative for an upright node. An offset height of -2 at sy -1.5 therefore moves the
        // shadow 3 pixels down.
        shifted.x += shadow.offset.width * std::abs(item.transform.sx);
        shifted.y += shadow.offset.height * item.transform.sy;
        painter.text(*shown, shifted, withOpacity(shadow.color), shownPixelSize, squeezeX, left);
    }
    painter.text(*shown, box, withOpacity(text.getTextColor()), shownPixelSize, squeezeX, left);
}

void drawFill(Painter& painter, const Item& item, const Color4B& colour) {
    if (colour.a == 0)
        return;
    bool mirrorX, mirrorY;
    const SDL_FRect box = item.transform.box(item.node->getContentSize().width,
                                             item.node->getContentSize().height, mirrorX, mirrorY);
    Color4B faded = colour;
    faded.a = static_cast<std::uint8_t>(colour.a * item.opacity / 255);
    painter.fill(box, faded);
}

// Draws each particle as a filled square centred on its position. Only the vertical scale sizes
// it, so it stays square when the node is stretched on one axis.
void drawParticles(Painter& painter, const Item& item, const ParticleSystem& system) {
    for (const auto& particle : system.getParticles()) {
        const Vec2 centre = item.transform.apply(particle.position);
        const float half = particle.size * std::abs(item.transform.sy) / 2;
        Color4B colour = particle.color;
        // Fades evenly over the particle's life: at age 1 of 4 it keeps 0.75 of its alpha. The
        // clamp below holds a particle past its life at zero, where a negative value could not be
        // turned into an alpha.
        const float fade = 1 - particle.age / particle.life;
        colour.a = static_cast<std::uint8_t>(colour.a * item.opacity / 255 * std::clamp(fade, 0.0f, 1.0f));
        painter.fill({centre.x - half, centre.y - half, half * 2, half * 2}, colour);
    }
}

// Null lifts the clip that the item before may have left, so this has to run for each item before
// it is drawn.
void setClip(Painter& painter, const Item& item) {
    painter.setClip(item.clip ? &*item.clip : nullptr);
}

// Takes the first kind that matches, so the order of the casts decides for a node that is of more
// than one. A node of none of these kinds draws nothing itself, while its children have items of
// their own.
void draw(Painter& painter, const Item& item) {
    const Node& node = *item.node;
    if (item.clip && (item.clip->w <= 0 || item.clip->h <= 0))
        return;
    setClip(painter, item);
    if (auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        drawPicture(painter, item, sprite->getPicture(), sprite->isFlippedX(), sprite->isFlippedY());
    } else if (auto* view = dynamic_cast<const ImageView*>(&node)) {
        drawPicture(painter, item, view->getPicture(), false, false);
    } else if (auto* button = dynamic_cast<const Button*>(&node)) {
        // A button without a face becomes a plain box in its colour. White counts as no colour set
        // and leaves it invisible.
        if (button->getCurrentFace().isEmpty()) {
            if (node.getColor() != kWhite)
                drawFill(painter, item, node.getColor());
        } else {
            drawPicture(painter, item, button->getCurrentFace(), false, false);
        }
    } else if (auto* text = dynamic_cast<const Text*>(&node)) {
        drawText(painter, item, *text);
    } else if (auto* layout = dynamic_cast<const Layout*>(&node)) {
        drawFill(painter, item, layout->getBackGroundColor());
    } else if (auto* particles = dynamic_cast<const ParticleSystem*>(&node)) {
        drawParticles(painter, item, *particles);
    }
}

// Nothing until the page's first picture: the view is there, its page not yet.
void drawWebView(Painter& painter, const Item& item, const WebView& web) {
    if (item.clip && (item.clip->w <= 0 || item.clip->h <= 0))
        return;
    setClip(painter, item);
    bool mirrorX, mirrorY;
    const SDL_FRect box =
        item.transform.box(web.getContentSize().width, web.getContentSize().height, mirrorX, mirrorY);
    // When the view doesn't show pictures of its page, a labelled box stands in, bearing the last
    // address loaded, or "web" before there is one.
    if (!web.showsPagePictures()) {
        painter.labelledBox(box, kWhite, web.getLoadedUrls().empty() ? "web" : web.getLoadedUrls().back(),
                            item.opacity);
    } else if (Texture2D* picture = web.getPagePicture()) {
        // The whole page picture is stretched over the view's box.
        const SDL_Rect source{0, 0, picture->getPixelsWide(), picture->getPixelsHigh()};
        painter.texture(*picture, source, box, false, false, item.opacity);
    }
}

}  // namespace

// ---- Entry points ----------------------------------------------------------------------------

Renderer::Renderer(Holds holds) : _holds(holds) {}
// Defined here, where Painter.h is included, because destroying the owned painter needs its
// complete type.
Renderer::~Renderer() = default;

// A null root is no error: it gives an empty list of roots, and with it a frame that is cleared to
// the background.
Image* Renderer::render(const Node* root, const Size& frameSize, const Size& designSize) {
    return renderRoots(root ? std::vector<const Node*>{root} : std::vector<const Node*>{}, frameSize,
                       designSize);
}

// Draws in four steps that build on each other: collect and sort the items, draw all but the web
// views, then for Holds::Screen the web views and the system surfaces, and at last take the
// picture. Returns null for an empty size or a painter that isn't ready.
Image* Renderer::renderRoots(const std::vector<const Node*>& roots, const Size& frameSize,
                             const Size& designSize) {
    const int width = static_cast<int>(std::lround(frameSize.width));
    const int height = static_cast<int>(std::lround(frameSize.height));
    if (width <= 0 || height <= 0 || designSize.width <= 0 || designSize.height <= 0) {
        logError("Renderer: no frame to draw into (%dx%d)", width, height);
        return nullptr;
    }
    // The painter is kept from frame to frame and replaced only when the frame's size changes.
    if (!_painter || _painter->getWidth() != width || _painter->getHeight() != height)
        _painter = std::make_unique<Painter>(width, height);
    Painter& painter = *_painter;
    if (!painter.isReady())
        return nullptr;

    // Show-all: the design area fills the frame as far as the aspect allows, centred, with y up.
    const float scale = std::min(width / designSize.width, height / designSize.height);
    const float offsetX = (width - designSize.width * scale) / 2;
    const float offsetY = (height - designSize.height * scale) / 2;
    // The negative y scale turns the upward design axis into downward pixel rows. In that example
    // design y 0 falls on row 1080 and y 640 on row 0.
    const Transform view{scale, -scale, offsetX, height - offsetY};

    const auto collectAll = [&](const std::vector<const Node*>& from) {
        std::vector<Item> items;
        for (const Node* root : from)
            collect(*root, view, 1, std::nullopt, items);
        // Global z outranks the tree and holds across the roots. The sort has to be stable, since
        // nodes of equal global z must keep the order in which collect found them.
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
        });
        return items;
    };
    const std::vector<Item> items = collectAll(roots);
    painter.clear(kBackground);
    // Web views are set aside to lie over all the other items, whatever their z. The pointers go
    // into items, which must not change before they are used.
    std::vector<std::pair<const Item*, const WebView*>> webViews;
    for (const Item& item : items) {
        if (auto* web = dynamic_cast<const WebView*>(item.node)) {
            webViews.emplace_back(&item, web);
        } else {
            draw(painter, item);
        }
    }
    // Without Holds::Screen the picture has neither web views nor system surfaces.
    if (_holds == Holds::Screen) {
        for (const auto& [item, web] : webViews)
            drawWebView(painter, *item, *web);
        // The system's surfaces lie over everything the game shows, its web views included.
        for (const Item& item : collectAll(SurfaceLayer::getInstance().roots()))
            draw(painter, item);
    }
    // The clip of the last item drawn would otherwise stay set in a painter that can be used
    // again.
    painter.setClip(nullptr);
    painter.endFrame();
    return _handOver ? painter.handOverFrame() : painter.snapshot();
}

// For a single picture: the frame is handed over instead of copied, and the painter is dropped
// afterwards with what it holds. The next render makes a new one. A failed render comes through
// here too, so flag and painter are reset in that case as well.
Image* Renderer::renderStageOnce() {
    _handOver = true;
    Image* frame = renderStage();
    _handOver = false;
    _painter.reset();
    return frame;
}

// Zero before the first frame, and again after renderStageOnce has dropped the painter.
long long Renderer::pixelsWrittenLastFrame() const {
    return _painter ? _painter->pixelsWritten() : 0;
}

Image* Renderer::renderStage() {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        logError("Renderer: the director has no view to draw");
        return nullptr;
    }
    // Scenes are drawn in the order the director gives them, so among equal global z a later scene
    // covers an earlier one.
    const auto scenes = director->getScenesOnStage();
    return renderRoots(std::vector<const Node*>(scenes.begin(), scenes.end()), view->getFrameSize(),
                       view->getDesignResolutionSize());
}

}  // namespace engine
