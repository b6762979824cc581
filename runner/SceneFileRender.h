#pragma once

#include <ostream>

#include "RunnerOptions.h"

// Draws one scene file as the game would show it into a PNG, for a person or the asset gallery to
// look at: read through the game's asset reader and search paths, and optionally some frames into
// one of its animations, played as the game plays it.
class SceneFileRender {
public:
    // The exit status: 0 drawn, 1 not drawn, 2 a file or animation that is not there.
    static int run(const RunnerOptions& options, std::ostream& out, std::ostream& err);
};
