/*
 * Finds nodes of the running scene by name or path, tells whether one is shown and where its
 * middle lies, and lists what is shown as text lines. Searching and listing start from the same
 * root, which is looked up afresh on each call, and nothing is kept between calls.
 */
#include "SceneNodes.h"

#include <cxxabi.h>
#include <engine/Director.h>
#include <engine/Node.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "SceneKell.h"

namespace {

// The node's class without the engine's namespace: "Sprite", "Button", "LogoScene".
std::string kindOf(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // When demangling fails the pointer is null, and the raw type name stands in for the kind.
    std::string kind = status == 0 && demangled ? demangled.get() : mangled;
    if (kind.starts_with("engine::"))
        kind.erase(0, 8);
    return kind;
}

void listShown(const engine::Node& parent, const std::string& parentPath, std::vector<std::string>& lines) {
    for (const engine::Node* child : parent.getChildren()) {
        // Skipping a hidden child leaves out its whole subtree too, whatever the flags further
        // down say.
        if (!child->isVisible())
            continue;
        const std::string kind = kindOf(*child);
        const std::string segment = child->getName().empty() ? "[" + kind + "]" : child->getName();
        const std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
        const engine::Vec2 at = SceneNodes::centre(child);
        lines.push_back(path + " " + kind + " (" + std::to_string(std::lround(at.x)) + ", " +
                        std::to_string(std::lround(at.y)) + ")");
        listShown(*child, path, lines);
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
    if (target.starts_with("//"))
        return node->findChild(target);
    if (target.find('/') == std::string::npos)
        return node->findChild("//" + target);
    // A path is walked one direct child at a time: "panel/btn_ok" looks up "panel" (0 to 5), then
    // "btn_ok" (6 to 12), and ends with start at 13. A missing step makes node null, which ends
    // the walk and is the result.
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
    // The node's own flag is not enough, as one hidden ancestor hides it.
    for (const engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible())
            return false;
    }
    return true;
}

engine::Vec2 SceneNodes::centre(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // The middle is taken in the node's own coordinates, so a 100 by 40 node converts (50, 20).
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

std::vector<std::string> SceneNodes::shownLines() {
    std::vector<std::string> lines;
    const engine::Node* scene = runningRoot();
    // The root is checked with its ancestors here, so the listing need only check each child's own
    // flag.
    if (scene && isShown(scene))
        listShown(*scene, "", lines);
    return lines;
}
