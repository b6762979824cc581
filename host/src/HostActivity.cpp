/*
 * Keeps the table of host methods, keyed by name and signature together, and the one process-wide
 * pointer to the current host. The callStatic templates go through lookup, which checks the
 * signature before it searches that host's table.
 */
#include "host/HostActivity.h"

#include <engine/Log.h>
#include <engine/ProcessState.h>

namespace host {
namespace {

HostActivity*& currentHost() {
    static HostActivity* host = nullptr;
    return host;
}

}  // namespace

// Destroying a host that another has since replaced must leave the newer one installed.
HostActivity::~HostActivity() {
    if (currentHost() == this)
        currentHost() = nullptr;
}

void HostActivity::install(HostActivity* host) {
    currentHost() = host;
    // A simulated next launch starts without a host until one is installed again.
    engine::ProcessState::onReset([] { currentHost() = nullptr; });
}

HostActivity* HostActivity::current() {
    return currentHost();
}

// Defining the same name and signature again replaces the method; another signature adds an
// overload.
void HostActivity::defineMethod(const std::string& name, const std::string& signature, HostMethod method) {
    methods[{name, signature}] = std::move(method);
}

bool HostActivity::removeMethod(const std::string& name, const std::string& signature) {
    return methods.erase({name, signature}) != 0;
}

// The pointer leads into the map, so it holds while other methods are added but not once this one
// is removed.
const HostMethod* HostActivity::findMethod(const std::string& name, const std::string& signature) const {
    auto found = methods.find({name, signature});
    return found == methods.end() ? nullptr : &found->second;
}

std::vector<std::pair<std::string, std::string>> HostActivity::methodKeys() const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [key, method] : methods)
        keys.push_back(key);
    return keys;
}

const HostMethod* HostActivity::lookup(const char* name, const char* signature, const std::string& passed) {
    // Compares the signature built from the C++ types with the declared one, so a mismatch is
    // reported as such even if the method exists.
    if (passed != signature) {
        engine::logError("host: %s declared as %s but called with %s", name, signature, passed.c_str());
        return nullptr;
    }
    HostActivity* host = current();
    const HostMethod* method = host ? host->findMethod(name, signature) : nullptr;
    if (!method)
        engine::logError("host: no static method %s%s", name, signature);
    return method;
}

// Reached after the method has run, so its effects stand although the caller gets the neutral
// value.
void HostActivity::logWrongResult(const char* name, const char* signature) {
    engine::logError("host: %s%s answered with a value of another type", name, signature);
}

}  // namespace host
