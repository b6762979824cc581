#pragma once

#include <engine/Application.h>
#include <host/DesktopHost.h>

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FrameLoop.h"
#include "ScreenCapture.h"
#include "ScriptCommand.h"

namespace engine {
class Node;
}

// Plays a parsed script against the launched game, one command after the other, stopping at the
// first command that fails.
class ScriptRunner {
public:
    static constexpr double kTalkTapSeconds = 30;
    enum class Result { Finished, Quit, Failed, Interrupted };

    struct Game {
        FrameLoop& loop;
        engine::Application& app;
        host::DesktopHost& host;
        ScreenCapture& capture;
        std::string screenshotsDir;  // where relative screenshot names go; empty: the working folder
    };

    ScriptRunner(Game game, std::ostream& out) : game(std::move(game)), out(out) {}

    Result run(const std::vector<ScriptCommand>& commands);
    // A script read a line at a time as it comes, each line played before the next is read; the game
    // runs no frame while it waits. A bad line fails the run as a failed command does.
    Result runLines(std::istream& in);
    // "line N: COMMAND: why", after Failed.
    const std::string& failure() const { return failureText; }
    bool isInBackground() const { return inBackground; }
    int screenshotCount() const { return screenshots; }

private:
    // Nothing while the run goes on, else how it ended.
    std::optional<Result> play(const ScriptCommand& command);
    // Empty when the command did what it says, else why not.
    std::string execute(const ScriptCommand& command);
    std::string untilScene(const ScriptCommand& command);
    std::string untilVisible(const ScriptCommand& command);
    // Runs frames until the condition holds, at most `seconds`; else "<notYet> within ...".
    std::string untilTrue(const std::function<bool()>& condition, double seconds, const std::string& notYet);
    std::string tap(const std::string& target);
    // On a talk scene's box, a tap waits until the line takes it; empty when it does, or when the
    // node is no talk box.
    std::string waitForTalkTap(const engine::Node* node);
    // Taps a talk scene's box line after line until its script ends or asks a question.
    std::string readTalk();
    std::string touchAt(const engine::Vec2& point);
    std::string background();
    std::string foreground();
    std::string away(double seconds);
    std::string screenshot(const std::string& file);
    std::string fromLoop(FrameLoop::Outcome outcome, const std::string& timedOut);

    Game game;
    std::ostream& out;
    bool inBackground = false;
    bool interrupted = false;
    int screenshots = 0;
    std::string failureText;
};
