#pragma once

#include <functional>
#include <string>

namespace engine {
class ActionTimeline;
class Button;
class Image;
class Node;
class Texture2D;
}  // namespace engine

namespace BKUtils {

class Util {
public:
    // Plays a named animation of a studio scene file on node. The callback runs on a later pass of
    // the main loop each time the animation reaches its last frame. Null when the file has no timeline.
    static engine::ActionTimeline* doAction(const std::string& file, const std::string& animation,
                                            engine::Node* node, std::function<void()> callback, bool loop);

    // Shows a picture file in a sprite or an image view. An empty name, or a node of another kind,
    // leaves the node as it was; false then.
    static bool setPicture(engine::Node* node, const std::string& file);

    // Puts node in picture's place, at its scale and drawing order, `drop` units of that scale
    // lower, and takes the picture away: a scene file standing on its origin where the picture
    // hung higher.
    static void replacePicture(engine::Node* picture, engine::Node* node, float drop);

    // Decodes a Base64 picture into image and texture, registers it as sprite frame frameName and
    // gives it to the button as its normal, pressed and disabled picture. False (logged) on bad data.
    static bool createImgFromBase64(engine::Button* button, engine::Image* image, engine::Texture2D* texture,
                                    const std::string& base64, const std::string& frameName);
};

}  // namespace BKUtils
