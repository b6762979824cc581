#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Action.h"

namespace engine {

// Playback of a studio file's timeline on a node: named animations are frame ranges at the
// file's frame rate, and keyframes move, scale, fade, show and hide the nodes below the target,
// found by their name paths.
//
// - A timeline is an action: run it on the file's root or on a nested node that is the root of
//   the same file. It takes its first step on the tick after it was run, like every action.
// - The last-frame callback runs inside the step in which playback reaches the end frame, at every
//   loop end when looping (at most once per tick). It may play the same timeline again.
// - A non-looping playback that reaches its end is done and leaves its node; to play it again,
//   run it again. A stopped timeline (stopped action, removed node) never calls back.
// - Starting playback sets every track to its value at the start frame; after that a track is set
//   only when its value changes, so a loop leaves alone what it holds still (another timeline or
//   the code may change it meanwhile). An overlay animation sets only the tracks keyed within its
//   frames, so it can start over what other animations have set.
// - Frame arguments are clamped into the timeline, so a start of -1 plays from frame 0.
// - The time speed multiplies the frame rate; any huge speed, even the largest float, jumps
//   straight to the end frame.
class ActionTimeline : public Action {
public:
    struct AnimationInfo {
        std::string name;
        int startIndex = 0;
        int endIndex = 0;
        bool overlay = false;
    };
    enum class Property { Position, Scale, Opacity, Visible };
    struct Keyframe {
        int frame = 0;
        float x = 0;  // position x, scale x, opacity, or visible (0 or 1)
        float y = 0;  // position y or scale y
    };
    struct Track {
        std::vector<std::string> path;  // child names from the target down; empty is the target
        Property property = Property::Position;
        std::vector<Keyframe> keys;  // ordered by frame
    };
    struct Data {
        float frameRate = 60;
        int duration = 0;  // last frame
        std::vector<AnimationInfo> animations;
        std::vector<Track> tracks;
    };

    static ActionTimeline* create(std::shared_ptr<const Data> data);

    void play(const std::string& animationName, bool loop);
    void gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, true); }
    void gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, getDuration(), loop); }
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPause(int frame);
    bool isPlaying() const { return _playing; }

    bool IsAnimationInfoExists(const std::string& name) const;
    // An empty info (frames 0 to 0) for an unknown name.
    AnimationInfo getAnimationInfo(const std::string& name) const;

    void setTimeSpeed(float speed) { _timeSpeed = speed; }
    float getTimeSpeed() const { return _timeSpeed; }
    void setLastFrameCallFunc(std::function<void()> callback) { _lastFrameCallback = std::move(callback); }
    void clearLastFrameCallFunc() { _lastFrameCallback = nullptr; }

    int getCurrentFrame() const;
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getDuration() const { return _data->duration; }

    ActionTimeline* clone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _finished; }

private:
    explicit ActionTimeline(std::shared_ptr<const Data> data) : _data(std::move(data)) {}
    int clampFrame(int frame) const;
    void start(int startIndex, int endIndex, bool loop, bool overlay);
    void applyFrame(double frame, bool everyTrack = false);

    std::shared_ptr<const Data> _data;
    double _currentFrame = 0;
    int _startFrame = 0;
    int _endFrame = 0;
    bool _loop = false;
    bool _playing = false;
    bool _finished = false;
    float _timeSpeed = 1;
    std::function<void()> _lastFrameCallback;
    std::vector<std::optional<Keyframe>> _applied;  // per track, what this timeline set last
    std::vector<bool> _skipped;                     // per track, left alone by an overlay
};

}  // namespace engine
