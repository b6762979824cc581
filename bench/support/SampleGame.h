#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <host/StandInHost.h>

#include "BenchEngine.h"
#include "MasterPackage.h"

namespace engine {
class Node;
}
class AppDelegate;
class MainScene;

// The game booted in this process as a phone boots it: a new save, the boot scene downloading and
// importing the given packages from a server in memory (its server time follows the virtual
// clock), then the hand-over. The new player is put past the prologue and the tutorial, so that
// the boot hands over to the room at stage 3. Frames run one at a time on the virtual clock, each
// timed on the wall clock for the observer.
class SampleGame {
public:
    // Told the wall time of every frame, in seconds.
    using FrameObserver = std::function<void(double)>;

    SampleGame();
    ~SampleGame();

    // The sample game's packages, built from content/ with the packer's code.
    static std::optional<std::vector<MasterPackage>> samplePackages();

    // False, with the reason on standard error, when the game does not launch.
    bool boot(const std::vector<MasterPackage>& packages);
    void setFrameObserver(FrameObserver observer) { frameObserver = std::move(observer); }

    // Frames until the condition holds, at most `seconds` of game time; whether it held.
    bool runUntil(const std::function<bool()>& condition, double seconds);
    void run(double seconds);
    // The running scene's type as scripts know it (the quiz talk is SceneKell::kSceneSparvoChance),
    // once no transition is under way; -1 during one.
    long scene() const;
    bool waitForScene(long type, double seconds);
    // Taps a node shown on screen, named as runner scripts name it; false when it is not shown.
    bool tap(const std::string& name);
    // A second after the last tap (past a popup's opening and the tap guard), taps the button until
    // the scene of that type runs: an item lying over the button takes a tap (and is tended).
    bool enter(const std::string& button, long type);
    // The same for a button that opens a popup or closes one; false when it is not shown.
    bool tapAfterASecond(const std::string& button);
    // The app in the background while the clock moves on, then back.
    void away(double seconds);
    MainScene* room() const;
    // In the room: closes its offers and, once they no longer cover it, taps the first item the
    // character is free to tend. Nothing when the room is not running.
    void tapAnItem();
    static constexpr double kOffersCloseSeconds = 0.5;
    // Plays the running talk scene to its end as a player would: every line tapped, the first
    // answer of a question taken, the end closed. True once another scene runs.
    bool playTalk(double seconds);

private:
    void frame();
    bool touch(const engine::Node* node);

    BenchEngine bench;
    host::StandInHost host;
    std::unique_ptr<AppDelegate> app;
    FrameObserver frameObserver;
};
