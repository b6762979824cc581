#pragma once

#include <engine/Node.h>

#include "EngineFixture.h"

// A running scene with one node on it.
class OneNodeStage : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
        node = engine::Node::create();
        scene->addChild(node);
    }
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};
