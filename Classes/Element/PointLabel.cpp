/*
 * Builds a points label from its scene file and plays its rise once, at whose end the label leaves
 * its parent.
 */
#include "Element/PointLabel.h"

#include <engine/CSLoader.h>
#include <engine/Widget.h>

#include <cstdio>

#include "Utils/Util.h"

engine::Node* PointLabel::create(int64_t points, const engine::Vec2& position) {
    engine::Node* label = engine::CSLoader::createNode(kFile);
    if (!label)
        return nullptr;
    if (auto* text = label->getChildByName<engine::Text*>("Text_PT")) {
        char line[32];
        std::snprintf(line, sizeof line, "+%lldpt", static_cast<long long>(points));
        text->setString(line);
    }
    label->setPosition(position);
    // This reference, copied into the callback, keeps the label alive until the animation ends.
    engine::RefPtr<engine::Node> self(label);
    BKUtils::Util::doAction(
        kFile, "in_01", label, [self] { self->removeFromParent(); }, false);
    return label;
}
