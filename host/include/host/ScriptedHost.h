#pragma once

#include <string>
#include <vector>

#include "host/StandInHost.h"

namespace host {

// The host for tests: it never answers by itself. A test reads the recorded calls and the state,
// and answers through answerAd / answerReview / answerShare between ticks with the codes it chooses.
class ScriptedHost : public StandInHost {
public:
    std::vector<std::string> callNames() const;
    // The arguments of every call of one method, in call order.
    std::vector<HostArgs> argsOf(const std::string& name) const;
    int countCalls(const std::string& name) const { return static_cast<int>(argsOf(name).size()); }
};

}  // namespace host
