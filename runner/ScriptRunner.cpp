/*
 * Plays parsed commands one after another against the running game, advancing frames through the
 * frame loop wherever a command has to wait. Each command is echoed with the elapsed time and then
 * executed, which yields an empty text for success or the reason it failed. The first failure,
 * interruption or quit ends the run. An interrupted wait also yields an empty text, so it is
 * carried in a separate flag that is looked at before the text. The background flag spans
 * commands: it blocks touches and keeps the background and foreground calls to the app in pairs.
 */
#include "ScriptRunner.h"

#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/Node.h>
#include <engine/PrintableText.h>
#include <engine/SurfaceLayer.h>

#include <cstdio>
#include <filesystem>

#include "Scene/TalkScene.h"
#include "SceneKell.h"
#include "SceneNodes.h"
#include "SceneTypeNames.h"
#include "ScriptParser.h"
#include "StateReport.h"

namespace {

using Kind = ScriptCommand::Kind;

// The %g form drops trailing zeros: 30 gives "30 s" and half a second "0.5 s". From a million
// seconds up it turns to an exponent.
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

std::string runningSceneName() {
    const SceneKell* scene = SceneKell::getRunningSceneKell();
    return scene ? SceneTypeNames::name(*scene) : "none";
}

}  // namespace

// Finished means the commands ran out without a quit; any other result leaves the remaining
// commands unplayed.
ScriptRunner::Result ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& command : commands) {
        if (const auto ended = play(command))
            return *ended;
    }
    return Result::Finished;
}

// Each line is played before the next is read, so a bad line is noticed only when its turn comes,
// after the earlier ones have had their effect. The parser has already put the line number into
// the error.
ScriptRunner::Result ScriptRunner::runLines(std::istream& in) {
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        std::string error;
        const auto commands = ScriptParser::parseLineAt(line, ++lineNumber, error);
        if (!commands) {
            failureText = error;
            return Result::Failed;
        }
        for (const ScriptCommand& command : *commands) {
            if (const auto ended = play(command))
                return *ended;
        }
    }
    return Result::Finished;
}

// An empty optional means that the run goes on to the next command.
std::optional<ScriptRunner::Result> ScriptRunner::play(const ScriptCommand& command) {
    if (!command.text.empty()) {
        char elapsed[32];
        std::snprintf(elapsed, sizeof elapsed, "[%8.2f s] ", game.loop.elapsedSeconds());
        out << elapsed << engine::PrintableText::of(command.text) << std::endl;
    }
    if (command.kind == Kind::Quit)
        return Result::Quit;
    const std::string why = execute(command);
    // Tested before the reason, because an interrupted wait gives no reason and would otherwise
    // pass for success.
    if (interrupted)
        return Result::Interrupted;
    if (!why.empty()) {
        failureText = "line " + std::to_string(command.line) + ": " + command.text + ": " + why;
        return Result::Failed;
    }
    return std::nullopt;
}

std::string ScriptRunner::execute(const ScriptCommand& command) {
    switch (command.kind) {
        case Kind::Wait:
            // Running out of time is how a wait is meant to end, so it is given no failure text.
            return fromLoop(game.loop.run(command.seconds), "");
        case Kind::UntilScene:
            return untilScene(command);
        case Kind::UntilVisible:
            return untilVisible(command);
        case Kind::Tap:
            return tap(command.target);
        case Kind::Read:
            return readTalk();
        case Kind::Touch:
            return touchAt(command.point);
        case Kind::Background:
            return background();
        case Kind::Foreground:
            return foreground();
        case Kind::Away:
            return away(command.seconds);
        case Kind::Video:
            // This only sets the outcome for a later video; it neither starts nor closes one.
            game.host.setNextVideoOutcome(command.videoOutcome);
            return "";
        case Kind::AnswerReview:
            if (!game.host.isReviewOpen())
                return "no review dialog is open";
            game.host.answerReviewDialog(command.code);
            return "";
        case Kind::AnswerShare:
            if (!game.host.isShareOpen())
                return "no share is open (a share closes by itself on the next frame)";
            game.host.answerShareSheet(command.code);
            return "";
        case Kind::AnswerMessage:
            return game.host.answerMessageBox() ? "" : "no message box is open";
        case Kind::CloseVideo:
            return game.host.closeVideo() ? "" : "no rewarded video is playing";
        case Kind::CloseInterstitial:
            return game.host.closeInterstitial() ? "" : "no interstitial is open";
        case Kind::Type:
            // As the window's keyboard types: into the text field on screen, at its cursor.
            if (!engine::SurfaceLayer::getInstance().takesText())
                return "no text field is on screen";
            engine::SurfaceLayer::getInstance().text(command.target);
            return "";
        case Kind::Screenshot:
            return screenshot(command.target);
        case Kind::Nodes:
            for (const std::string& line : SceneNodes::shownLines())
                out << "  " << engine::PrintableText::of(line) << '\n';
            out.flush();
            return "";
        case Kind::State:
            out << StateReport::line(game.host) << std::endl;
            return "";
        case Kind::Quit:
            return "";
    }
    return "";
}

// Only a timeout becomes a failure text. The flag is overwritten on every call, so it tells of the
// latest wait alone.
std::string ScriptRunner::fromLoop(FrameLoop::Outcome outcome, const std::string& timedOut) {
    interrupted = outcome == FrameLoop::Outcome::Interrupted;
    return outcome == FrameLoop::Outcome::TimedOut ? timedOut : "";
}

std::string ScriptRunner::untilScene(const ScriptCommand& command) {
    const auto reached = [&] {
        const SceneKell* scene = SceneKell::getRunningSceneKell();
        // A scene of the right type does not count until its transition is over, as touches are
        // refused before that.
        return scene && SceneTypeNames::typeOf(*scene) == command.sceneType &&
               !engine::Director::getInstance()->isInTransition();
    };
    return untilTrue(reached, command.seconds, "not reached");
}

std::string ScriptRunner::untilVisible(const ScriptCommand& command) {
    const auto shown = [&] {
        // The node is looked up again on each check, so one that is added during the wait is
        // found.
        const engine::Node* node = SceneNodes::find(command.target);
        return node && SceneNodes::isShown(node);
    };
    return untilTrue(shown, command.seconds, "not visible");
}

std::string ScriptRunner::untilTrue(const std::function<bool()>& condition, double seconds,
                                    const std::string& notYet) {
    // The loop must run before the message is put together, and the message is dropped unless the
    // wait timed out.
    const FrameLoop::Outcome outcome = game.loop.runUntil(condition, seconds);
    // The scene named is the one running when the wait gave up.
    return fromLoop(
        outcome, notYet + " within " + secondsText(seconds) + " (running scene: " + runningSceneName() + ")");
}

std::string ScriptRunner::tap(const std::string& target) {
    engine::Node* node = SceneNodes::find(target);
    if (!node)
        return "no node " + target + " in the running scene";
    // Waiting may run frames, so visibility and position are read only afterwards, as they are
    // when the touch is sent.
    if (const std::string why = waitForTalkTap(node); !why.empty())
        return why;
    if (!SceneNodes::isShown(node))
        return "node " + target + " is not visible";
    return touchAt(SceneNodes::centre(node));
}

// Holds a tap back only when the node is the box of the running talk scene; for any other node it
// returns at once. The talk is kept in a RefPtr because the frames run here may take it off the
// stage while its state is still being asked for.
std::string ScriptRunner::waitForTalkTap(const engine::Node* node) {
    engine::RefPtr<TalkScene> talk(dynamic_cast<TalkScene*>(SceneKell::getRunningSceneKell()));
    if (!talk || talk->getTalkBox() != node)
        return "";
    // The end of the talk also ends the wait, which would otherwise last its full time for a tap
    // that can no longer be accepted.
    const auto ready = [&] { return talk->isTapAccepted() || talk->isFinished() || !talk->isRunning(); };
    if (const std::string why = untilTrue(ready, kTalkTapSeconds, "the line takes no tap"); !why.empty())
        return why;
    return talk->isFinished() || !talk->isRunning() ? "the talk has ended; its box takes no more taps" : "";
}

// Taps through the talk line by line and succeeds when the talk has finished, has left the stage
// or shows a question. It does not answer the question: that is left to the script's next
// commands.
std::string ScriptRunner::readTalk() {
    engine::RefPtr<TalkScene> talk(dynamic_cast<TalkScene*>(SceneKell::getRunningSceneKell()));
    if (!talk || !talk->getTalkBox())
        return "no talk scene is running";
    // Both talk scenes ask their questions on the answer popups.
    const auto asking = [] {
        const engine::Node* answer = SceneNodes::find("btn_Q1_node_1");
        return answer && SceneNodes::isShown(answer);
    };
    const auto over = [&] { return talk->isFinished() || !talk->isRunning() || asking(); };
    // Each round waits until a tap is accepted, sends one, then gives the talk up to a second to
    // stop accepting, so that one line is not tapped twice. That last wait has no failure text, so
    // when it times out the loop simply goes round again.
    while (!over()) {
        const auto ready = [&] { return talk->isTapAccepted() || over(); };
        if (const std::string why = untilTrue(ready, kTalkTapSeconds, "the line takes no tap"); !why.empty())
            return why;
        // The wait also ends when the talk does or a question appears, and a tap must not be sent
        // then.
        if (over())
            break;
        if (const std::string why = touchAt(SceneNodes::centre(talk->getTalkBox())); !why.empty())
            return why;
        // The tap is taken on the next frame.
        if (const std::string why =
                fromLoop(game.loop.runUntil([&] { return !talk->isTapAccepted(); }, 1), "");
            !why.empty())
            return why;
    }
    return "";
}

// Both halves of the touch go out at the same point with no frame between them. An empty result
// means that the touch was handed to the director, not that a node reacted to it.
std::string ScriptRunner::touchAt(const engine::Vec2& point) {
    engine::Director* director = engine::Director::getInstance();
    if (inBackground)
        return "the game is in the background";
    if (director->isInTransition())
        return "the scene is changing and takes no touches";
    director->handleTouch(engine::TouchPhase::Began, 0, point);
    director->handleTouch(engine::TouchPhase::Ended, 0, point);
    return "";
}

std::string ScriptRunner::background() {
    if (inBackground)
        return "the game is already in the background";
    game.app.applicationDidEnterBackground();
    inBackground = true;
    return "";
}

std::string ScriptRunner::foreground() {
    if (!inBackground)
        return "the game is not in the background";
    game.app.applicationWillEnterForeground();
    inBackground = false;
    return "";
}

// On "away 2h" the clock jumps 7200 seconds in one step between the app's two notifications. If
// the game is already in the background, the command fails before the clock is moved.
std::string ScriptRunner::away(double seconds) {
    if (!game.loop.isVirtual())
        return "away moves the virtual clock; this run is on the real clock";
    if (const std::string why = background(); !why.empty())
        return why;
    // The engine is stopped while away, so the clock moves without frames.
    engine::Clock::getInstance().advanceVirtual(seconds);
    return foreground();
}

std::string ScriptRunner::screenshot(const std::string& file) {
    // A relative name goes under the screenshots folder when there is one: "a.png" with the folder
    // "shots" becomes "shots/a.png". An absolute name is used as it stands.
    const std::filesystem::path path =
        game.screenshotsDir.empty() || std::filesystem::path(file).is_absolute()
            ? std::filesystem::path(file)
            : std::filesystem::path(game.screenshotsDir) / file;
    const std::string why = game.capture.capture(path.string());
    // Only files that were written are counted.
    if (why.empty())
        ++screenshots;
    return why;
}
