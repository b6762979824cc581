/*
 * Searches the recorded host calls and returns copies in recorded order; repeated calls give
 * repeated entries, and an unknown name gives an empty list.
 */
#include "host/ScriptedHost.h"

namespace host {

std::vector<std::string> ScriptedHost::callNames() const {
    std::vector<std::string> names;
    for (const Call& call : calls())
        names.push_back(call.name);
    return names;
}

std::vector<HostArgs> ScriptedHost::argsOf(const std::string& name) const {
    std::vector<HostArgs> found;
    for (const Call& call : calls()) {
        if (call.name == name)
            found.push_back(call.args);
    }
    return found;
}

}  // namespace host
