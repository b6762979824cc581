#pragma once

#include <functional>
#include <string>

#include "engine/Geometry.h"

namespace engine {

// Lays a text out in a box, in the box's units: at its own font size when its lines fit the box's
// width; else at the largest size, two units a step down to the smallest, at which they do; else
// broken into more lines at the largest such size whose lines fit the box's height too; else
// broken at the smallest size, overflowing. A line breaks at a space where it has one, else after
// a particle or a comma in its second half, else between any two characters; never before
// closing punctuation nor after opening punctuation.
class TextFit {
public:
    static constexpr float kStep = 2;

    struct Layout {
        std::string text;  // with the "\n" of its lines
        float fontSize = 0;
        bool operator==(const Layout&) const = default;
    };
    // The width and the height of one line at a font size.
    using Measure = std::function<Size(const std::string& line, float fontSize)>;

    static Layout fit(const std::string& text, float fontSize, float smallestFontSize, const Size& box,
                      const Measure& measure);

private:
    static bool linesFitWidth(const std::string& text, float fontSize, float width, const Measure& measure);
    static std::string wrap(const std::string& text, float fontSize, float width, const Measure& measure);
};

}  // namespace engine
