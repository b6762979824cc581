#include "engine/ProcessState.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& resetters() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

void ProcessState::onReset(std::function<void()> forget) {
    resetters().push_back(std::move(forget));
}

void ProcessState::reset() {
    auto list = std::move(resetters());
    resetters().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

}  // namespace engine
