#pragma once

#include <engine/Node.h>

#include <functional>
#include <string>

// The white curtain drawn over the screen while a scene changes underneath: it covers, the owner
// swaps what lies below, and a new curtain uncovers. It stays visible on its last frame until its
// owner removes it. Starting either animation stops the one in progress, whose callback then never
// runs.
class TalkCurtain : public engine::Node {
public:
    // Every kind draws the same curtain; its users pass 1.
    enum kCurtain : int { kCurtainWhite = 1 };

    static TalkCurtain* create(kCurtain kind);

    const std::string& getCsbName() const { return csbName; }
    void setCsbName(const std::string& name) { csbName = name; }

    // Uncovers the screen ("out"); done runs at its last frame.
    void whiteOut(std::function<void()> done);
    // Covers the screen ("in"); done runs at its last frame.
    void whiteIn(std::function<void()> done);

private:
    bool initWithKind(kCurtain kind);
    // A fresh timeline per call, on the curtain node.
    void play(const std::string& animation, std::function<void()> done);

    engine::Node* curtain = nullptr;
    std::string csbName;
};
