/*
 * Collects callbacks in two lists and runs them on reset, the wind-downs before the resetters,
 * each list newest first.
 */
#include "engine/ProcessState.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& resetters() {
    static std::vector<std::function<void()>> list;
    return list;
}

std::vector<std::function<void()>>& windDowns() {
    static std::vector<std::function<void()>> list;
    return list;
}

// The list is emptied before the first call, so a callback that registers into the same list
// neither disturbs this loop nor runs before the next reset.
void runNewestFirst(std::vector<std::function<void()>>& registered) {
    auto list = std::move(registered);
    registered.clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

}  // namespace

void ProcessState::onReset(std::function<void()> forget) {
    resetters().push_back(std::move(forget));
}

void ProcessState::onResetFirst(std::function<void()> windDown) {
    windDowns().push_back(std::move(windDown));
}

void ProcessState::reset() {
    runNewestFirst(windDowns());
    runNewestFirst(resetters());
}

}  // namespace engine
