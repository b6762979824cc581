#pragma once

#include <engine/Geometry.h>

#include <string>
#include <vector>

namespace engine {
class Node;
}

// The running game scene's nodes as scripts name them: a plain name searches the whole tree, as
// does a "//" pattern, and takes the first match on screen (else the first); "a/b" walks named
// children from the scene down.
class SceneNodes {
public:
    // Null when the running scene has no such node.
    static engine::Node* find(const std::string& target);
    // On stage, and it and every parent visible.
    static bool isShown(const engine::Node* node);
    // Where a tap touches the node, in design units: its centre, or for a node without a size the
    // centre of what its shown descendants cover.
    static engine::Vec2 centre(const engine::Node* node);
    // A finger's tap at the node's centre; false, touching nothing, when it is null or not shown.
    static bool tap(const engine::Node* node);
    // One line per shown node, depth first: "PATH KIND (X, Y)" with its centre. A path segment is
    // the node's name, or its kind in brackets when it has none.
    static std::vector<std::string> shownLines();
};
