#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Data/TalkDetailDTO.h"

// Walks one talk script: knows the current line and what "next" means (the following line, a
// choice, or the end) and tells its owner through three hooks. It draws nothing; talk scenes
// inherit from it beside their scene base.
class ScriptEngine {
public:
    virtual ~ScriptEngine() = default;

    virtual void onFinishedStory() {}
    virtual void onChoicesAppeared(TalkDetailDTO& line, std::vector<std::string> choices,
                                   std::function<void(int)> decide) {
        (void)line, (void)choices, (void)decide;
    }
    virtual void onProceedScript(const TalkDetailDTO& line) { (void)line; }
    virtual void onPressedNextButton();

    void startScript(const std::string& routeId, const std::vector<TalkDetailDTO>& lines);
    static std::vector<std::string> getChoices(const TalkDetailDTO& line);

    const std::string& getCurrentRouteId() const { return currentRouteId; }
    bool isFinished() const { return finish; }

protected:
    // Set by the engine while a choice is pending, and by the owner while a line is presented.
    bool ignore = false;

private:
    void proceedTo(const std::string& routeId);
    void decide(const std::string& choiceLineId, size_t choiceCount, int index);
    void finishScript();

    std::map<std::string, TalkDetailDTO> lines;
    std::string currentRouteId;
    bool finish = false;
    unsigned long choiceSerial = 0;  // a decide callable answers its own choice only once
};
