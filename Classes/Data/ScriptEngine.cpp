/*
 * Walks a branching script whose lines are found by route id, where the id itself encodes the
 * path. From line "3" the next one is "3.1"; if that line carries choices, picking the second
 * leads to "3.1.B", otherwise "3.1" is shown itself. The script finishes when no ".1" line
 * follows.
 */
#include "Data/ScriptEngine.h"

#include <engine/Log.h>

namespace {

const char* const kChoiceSuffix[] = {"A", "B", "C"};

}  // namespace

void ScriptEngine::startScript(const std::string& routeId, const std::vector<TalkDetailDTO>& script) {
    for (const auto& line : script)
        lines[line.routeId] = line;
    proceedTo(routeId);
}

std::vector<std::string> ScriptEngine::getChoices(const TalkDetailDTO& line) {
    std::vector<std::string> choices;
    for (const std::string* choice : {&line.choice_a, &line.choice_b, &line.choice_c}) {
        // The first "0" ends the list, so choices after it are ignored; "0" in choice_a means a
        // plain line.
        if (*choice == "0")
            break;
        choices.push_back(*choice);
    }
    return choices;
}

void ScriptEngine::proceedTo(const std::string& routeId) {
    currentRouteId = routeId;
    // An unknown id gets an empty line inserted, so the handler below still receives a valid
    // object.
    auto [it, inserted] = lines.try_emplace(routeId);
    if (inserted)
        engine::logError("ScriptEngine: no line %s in the script", routeId.c_str());
    onProceedScript(it->second);
}

void ScriptEngine::finishScript() {
    finish = true;
    onFinishedStory();
}

void ScriptEngine::onPressedNextButton() {
    if (finish || ignore)
        return;
    const std::string next = currentRouteId + ".1";
    auto it = lines.find(next);
    if (it == lines.end()) {
        finishScript();
        return;
    }
    std::vector<std::string> choices = getChoices(it->second);
    if (choices.empty()) {
        proceedTo(next);
        return;
    }
    // Blocks further presses until decide clears it.
    ignore = true;
    const unsigned long serial = ++choiceSerial;
    const size_t count = choices.size();
    onChoicesAppeared(it->second, std::move(choices), [this, next, count, serial](int index) {
        // Each callback works once: answering raises the serial, so a second call or one from an
        // earlier choice is dropped.
        if (serial != choiceSerial || finish)
            return;
        ++choiceSerial;
        decide(next, count, index);
    });
}

void ScriptEngine::decide(const std::string& choiceLineId, size_t choiceCount, int index) {
    ignore = false;
    // Also keeps the index within kChoiceSuffix, since getChoices returns at most three.
    if (index < 0 || static_cast<size_t>(index) >= choiceCount) {
        engine::logError("ScriptEngine: choice %d of %zu at line %s does not exist; ending the script", index,
                         choiceCount, choiceLineId.c_str());
        finishScript();
        return;
    }
    proceedTo(choiceLineId + "." + kChoiceSuffix[index]);
}
