/*
 * Plays keyframe tracks from shared, read-only data onto a target node and its descendants. start
 * and gotoFrameAndPause set the frame range and the flags, step moves _currentFrame on, and
 * applyFrame samples the tracks and sets the values on the nodes their paths name. _applied
 * remembers the last value set for a track so that an unchanged one costs no node lookup, and
 * _skipped marks the tracks an overlay animation leaves alone. Playback may be started before
 * there is a target; nothing is set on nodes until startWithTarget.
 */
#include "engine/ActionTimeline.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Frame steps are sums of 1/60 s; without slack a 30-frame range would end a tick late.
constexpr double kFrameSlack = 1e-4;

// Follows one child name per level. An empty path gives the target itself, and a name that is not
// found gives null.
Node* resolve(Node* target, const std::vector<std::string>& path) {
    Node* node = target;
    for (const auto& name : path) {
        if (!node)
            break;
        node = node->getChildByName(name);
    }
    return node;
}

// Linear between keys; before the first and after the last key the nearest key holds.
ActionTimeline::Keyframe sample(const ActionTimeline::Track& track, double frame) {
    const auto& keys = track.keys;
    // Needs a non-empty list sorted by frame. The key found lies strictly after the frame, so the
    // one before it is at or before the frame: their distance, the divisor below, cannot be zero,
    // and of two keys on one frame the later in the list counts.
    auto after =
        std::upper_bound(keys.begin(), keys.end(), frame,
                         [](double f, const ActionTimeline::Keyframe& key) { return f < key.frame; });
    if (after == keys.begin())
        return keys.front();
    // Visibility has no halfway value, so the earlier key holds until the next one is reached.
    if (after == keys.end() || track.property == ActionTimeline::Property::Visible)
        return *(after - 1);
    const auto& before = *(after - 1);
    // With keys at frame 10 (x 100) and 20 (x 200), frame 15 gives t = 0.5 and x = 150.
    const double t = (frame - before.frame) / (after->frame - before.frame);
    return {static_cast<int>(frame), static_cast<float>(before.x + (after->x - before.x) * t),
            static_cast<float>(before.y + (after->y - before.y) * t)};
}

}  // namespace

ActionTimeline* ActionTimeline::create(std::shared_ptr<const Data> data) {
    if (!data)
        return nullptr;
    auto* timeline = new ActionTimeline(std::move(data));
    timeline->autorelease();
    return timeline;
}

// The copy shares the keyframe data and takes over speed and callback, but not the frame range or
// the playing state.
ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create(_data);
    copy->_timeSpeed = _timeSpeed;
    copy->_lastFrameCallback = _lastFrameCallback;
    return copy;
}

int ActionTimeline::clampFrame(int frame) const {
    return std::clamp(frame, 0, getDuration());
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    start(startIndex, endIndex, loop, false);
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    if (!IsAnimationInfoExists(animationName)) {
        logError("ActionTimeline: no animation named \"%s\"", animationName.c_str());
        return;
    }
    const AnimationInfo info = getAnimationInfo(animationName);
    start(info.startIndex, info.endIndex, loop, info.overlay);
}

void ActionTimeline::start(int startIndex, int endIndex, bool loop, bool overlay) {
    _startFrame = clampFrame(startIndex);
    // An end before the start shrinks to a single frame: 40 to 20 plays as 40 to 40.
    _endFrame = std::max(_startFrame, clampFrame(endIndex));
    _currentFrame = _startFrame;
    _loop = loop;
    _playing = true;
    _finished = false;
    _skipped.assign(_data->tracks.size(), false);
    if (overlay) {
        for (size_t i = 0; i < _data->tracks.size(); ++i) {
            // A track without a key inside the range is left out. For range 30 to 60, keys at 0
            // and 80 do not count, although a value could be interpolated between them.
            _skipped[i] = std::none_of(
                _data->tracks[i].keys.begin(), _data->tracks[i].keys.end(),
                [&](const Keyframe& key) { return key.frame >= _startFrame && key.frame <= _endFrame; });
        }
    }
    applyFrame(_currentFrame, true);
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    _startFrame = _endFrame = clampFrame(frame);
    _currentFrame = _startFrame;
    _playing = false;
    _finished = false;
    _skipped.assign(_data->tracks.size(), false);
    applyFrame(_currentFrame, true);
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& name) const {
    return std::any_of(_data->animations.begin(), _data->animations.end(),
                       [&](const AnimationInfo& info) { return info.name == name; });
}

ActionTimeline::AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    for (const auto& info : _data->animations) {
        if (info.name == name)
            return info;
    }
    return {};
}

int ActionTimeline::getCurrentFrame() const {
    // The slack lets a sum such as 29.99995 count as frame 30.
    return static_cast<int>(std::floor(_currentFrame + kFrameSlack));
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Set every track, whatever _applied holds: those values say nothing about the nodes of the
    // new target.
    applyFrame(_currentFrame, true);
}

void ActionTimeline::applyFrame(double frame, bool everyTrack) {
    if (!_target)
        return;
    _applied.resize(_data->tracks.size());
    for (size_t i = 0; i < _data->tracks.size(); ++i) {
        const Track& track = _data->tracks[i];
        if ((i < _skipped.size() && _skipped[i]) || track.keys.empty())
            continue;
        const Keyframe value = sample(track, frame);
        std::optional<Keyframe>& applied = _applied[i];
        if (!everyTrack && applied && applied->x == value.x && applied->y == value.y)
            continue;
        // Looked up only for a value to set: most tracks hold still most frames.
        Node* node = resolve(_target, track.path);
        // No value is recorded for a missing node, so a track that has set nothing yet looks for
        // it again on the next applied frame.
        if (!node)
            continue;
        applied = value;
        switch (track.property) {
            case Property::Position:
                node->setPosition(value.x, value.y);
                break;
            case Property::Scale:
                node->setScale(value.x, value.y);
                break;
            case Property::Opacity:
                node->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(value.x), 0L, 255L)));
                break;
            case Property::Visible:
                node->setVisible(value.x != 0);
                break;
        }
    }
}

void ActionTimeline::step(float dt) {
    if (!_playing || !_target)
        return;
    RefPtr<ActionTimeline> keepAlive(this);  // the callback may remove the node and with it this action

    // In double: the largest float speed times a frame's worth of frames still fits.
    double advance = static_cast<double>(dt) * _data->frameRate * _timeSpeed;
    // Time does not run backwards here: a negative or undefined advance counts as none.
    if (std::isnan(advance) || advance < 0)
        advance = 0;
    const double next = _currentFrame + advance;
    if (next + kFrameSlack < _endFrame) {
        _currentFrame = next;
        applyFrame(_currentFrame);
        return;
    }

    // A long step may jump past the end, so the end frame is set explicitly and the tracks land on
    // their last values.
    applyFrame(_endFrame);
    if (_loop) {
        const double range = _endFrame - _startFrame;
        const double over = next - _endFrame;
        // For range 0 to 30 and next 95, over is 65 and the frame becomes 5, however many rounds
        // were skipped. A range of one frame, or an infinite advance, goes back to the start.
        _currentFrame = range > 0 && std::isfinite(over) ? _startFrame + std::fmod(over, range) : _startFrame;
    } else {
        _currentFrame = _endFrame;
        _playing = false;
        _finished = true;
    }
    // The state is settled before the call, so a callback that starts another animation is not
    // overwritten.
    auto callback = _lastFrameCallback;  // it may replace itself
    if (callback)
        callback();
}

}  // namespace engine
