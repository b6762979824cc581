#pragma once

#include <engine/Node.h>

#include <cstdint>

// The "+N pt" label that rises from a removed room item and removes itself when it has risen.
class PointLabel {
public:
    static constexpr const char* kFile = "_PT2.csb";

    // The label's node, placed and rising; null (logged by the loader) without its scene file.
    static engine::Node* create(int64_t points, const engine::Vec2& position);
};
