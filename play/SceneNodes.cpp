/*
 * Looks up, lists and taps nodes under the running scene. Lookup and listing start from the same
 * root, and tapping and listing share the same visibility test for that start and the same centre
 * point, so the coordinates in a listed line are where a tap on that node would land. The tree is
 * read afresh on each call and nothing is cached.
 */
#include "SceneNodes.h"

#include <cxxabi.h>
#include <engine/Director.h>
#include <engine/Node.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "SceneKell.h"

namespace {

// The node's class without the engine's namespace: "Sprite", "Button", "LogoScene".
std::string kindOf(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    // The demangled name is allocated with malloc, hence the free deleter. If demangling fails,
    // the mangled name is used.
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    if (kind.starts_with("engine::"))
        kind.erase(0, 8);
    return kind;
}

void listShown(const engine::Node& parent, const std::string& parentPath, std::vector<std::string>& lines) {
    for (const engine::Node* child : parent.getChildren()) {
        if (!child->isVisible())
            continue;
        const std::string kind = kindOf(*child);
        // A nameless sprite under a node "menu" gets the path "menu/[Sprite]". The bracketed part
        // is for reading; find looks for it as a literal name.
        const std::string segment = child->getName().empty() ? "[" + kind + "]" : child->getName();
        const std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
        const engine::Vec2 at = SceneNodes::centre(child);
        lines.push_back(path + " " + kind + " (" + std::to_string(std::lround(at.x)) + ", " +
                        std::to_string(std::lround(at.y)) + ")");
        listShown(*child, path, lines);
    }
}

// Grows the box [low, high] by the world rectangles of the shown descendants that have a size.
void extendByShown(const engine::Node& parent, bool& any, engine::Vec2& low, engine::Vec2& high) {
    // A hidden child is skipped with its whole subtree, while a shown child without a size still
    // has its own children measured.
    for (const engine::Node* child : parent.getChildren()) {
        if (!child->isVisible())
            continue;
        const engine::Size& size = child->getContentSize();
        if (size.width > 0 && size.height > 0) {
            for (const engine::Vec2& corner : {engine::Vec2(), engine::Vec2(size.width, size.height)}) {
                const engine::Vec2 at = child->convertToWorldSpace(corner);
                // The first corner sets both ends of the box, since its starting values are no
                // real point; later corners only widen it. Taking minimum and maximum also copes
                // with mirrored nodes.
                low = any ? engine::Vec2(std::min(low.x, at.x), std::min(low.y, at.y)) : at;
                high = any ? engine::Vec2(std::max(high.x, at.x), std::max(high.y, at.y)) : at;
                any = true;
            }
        }
        extendByShown(*child, any, low, high);
    }
}

// The game's scene, below the engine scene that carries it; else the engine scene itself.
engine::Node* runningRoot() {
    if (SceneKell* scene = SceneKell::getRunningSceneKell())
        return scene;
    return engine::Director::getInstance()->getRunningScene();
}

}  // namespace

engine::Node* SceneNodes::find(const std::string& target) {
    engine::Node* node = runningRoot();
    if (!node)
        return nullptr;
    if (target.starts_with("//") || target.find('/') == std::string::npos) {
        // Several popups carry the same button names; the one on screen is the one meant.
        engine::Node* first = nullptr;
        engine::Node* shown = nullptr;
        // Returning true ends the search at the first shown match. The first match of any kind is
        // kept for when none is shown.
        node->enumerateChildren(target.starts_with("//") ? target : "//" + target, [&](engine::Node* match) {
            if (!first)
                first = match;
            if (isShown(match))
                shown = match;
            return shown != nullptr;
        });
        return shown ? shown : first;
    }
    // For "a/b", the first pass takes "a" and moves start to 2; the second finds no slash, takes
    // "b" and sets start to 4, past the size of 3, which ends the walk. A missing child ends it
    // early with null.
    for (size_t start = 0; node && start <= target.size();) {
        const size_t slash = std::min(target.find('/', start), target.size());
        node = node->getChildByName(target.substr(start, slash - start));
        start = slash + 1;
    }
    return node;
}

bool SceneNodes::isShown(const engine::Node* node) {
    if (!node->isRunning())
        return false;
    for (const engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}

engine::Vec2 SceneNodes::centre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // One nonzero dimension is enough to use the node's own centre, as is having no children to
    // measure.
    if (size.width > 0 || size.height > 0 || node->getChildren().empty())
        return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // A holder without a size of its own (a room item) is tapped where what it shows lies.
    bool any = false;
    engine::Vec2 low, high;
    extendByShown(*node, any, low, high);
    if (!any)
        return node->convertToWorldSpace(engine::Vec2());
    // Shown children spanning x 10 to 30 and 50 to 90 give a centre of 50, which may fall in a gap
    // between them.
    return engine::Vec2((low.x + high.x) / 2, (low.y + high.y) / 2);
}

bool SceneNodes::tap(const engine::Node* node) {
    if (!node || !isShown(node))
        return false;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 point = centre(node);
    director->handleTouch(engine::TouchPhase::Began, 0, point);
    director->handleTouch(engine::TouchPhase::Ended, 0, point);
    return true;
}

std::vector<std::string> SceneNodes::shownLines() {
    std::vector<std::string> lines;
    const engine::Node* scene = runningRoot();
    // The root is checked here because the recursive listing tests only children.
    if (scene && isShown(scene))
        listShown(*scene, "", lines);
    return lines;
}
