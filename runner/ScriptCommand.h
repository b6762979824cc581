#pragma once

#include <engine/Geometry.h>
#include <host/DesktopHost.h>

#include <string>

// One line of a runner script, parsed.
struct ScriptCommand {
    enum class Kind {
        Wait,
        UntilScene,
        UntilVisible,
        Tap,
        Read,
        Touch,
        Background,
        Foreground,
        Away,
        Video,
        AnswerReview,
        AnswerShare,
        AnswerMessage,
        CloseVideo,
        CloseInterstitial,
        Type,
        Screenshot,
        Nodes,
        State,
        Quit,
    };

    Kind kind = Kind::Quit;
    int line = 0;
    std::string text;    // as written, for messages and the echo; empty for a command nobody wrote
    double seconds = 0;  // wait, away, and the bound of until
    long sceneType = 0;  // until scene
    std::string target;  // the node of tap and until visible, the file of screenshot, the typed text
    engine::Vec2 point;  // touch
    host::DesktopHost::VideoOutcome videoOutcome = host::DesktopHost::VideoOutcome::Reward;
    int code = 0;  // answer
};
