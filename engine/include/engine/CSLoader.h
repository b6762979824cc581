#pragma once

#include <string>

#include "engine/ActionTimeline.h"
#include "engine/Node.h"

namespace engine {

// Studio scene files ("….csb"): a JSON description of a node tree with its named animations and
// keyframes (the authoring guide beside the asset sources describes the format). Files are
// resolved through the search paths and read through FileUtils::getStringFromFile, so the game's
// unscrambling read serves them. A packaged file is read and parsed once per process; a file
// outside the package (an absolute path, a name no search path resolves) at every call.
class CSLoader {
public:
    // The root is a plain node with the file's size; null (with a log line) when the file is
    // missing or malformed.
    static Node* createNode(const std::string& filename);
    // A fresh timeline per call, not yet running; null (with a log line) as above.
    static ActionTimeline* createTimeline(const std::string& filename);
};

}  // namespace engine
