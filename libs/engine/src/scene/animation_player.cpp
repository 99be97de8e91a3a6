/*
 * Holds playback state by graph node and moves it through time. advance_player() looks up the clip
 * behind an active node and passes its duration to advance_one(), which handles speed, repeats and
 * the end of the clip. Finished animations stay active until they are removed.
 */
#include "eng/scene/animation_player.hpp"

#include <cmath>

namespace eng {

ActiveAnimation& AnimationPlayer::play(AnimationNodeIndex node) {
    // Adds a default state if the node is not active; otherwise returns the present one as it is,
    // without rewinding.
    return active[node];
}

ActiveAnimation* AnimationPlayer::animation_mut(AnimationNodeIndex node) {
    auto it = active.find(node);
    return it == active.end() ? nullptr : &it->second;
}

const ActiveAnimation* AnimationPlayer::animation(AnimationNodeIndex node) const {
    auto it = active.find(node);
    return it == active.end() ? nullptr : &it->second;
}

// Also true when nothing is active.
bool AnimationPlayer::all_finished() const {
    for (const auto& [node, a] : active)
        if (!a.finished)
            return false;
    return true;
}

namespace {

void advance_one(ActiveAnimation& a, float duration, float dt) {
    if (a.paused || a.finished || !std::isfinite(dt))
        return;
    float speed = std::isfinite(a.speed) ? a.speed : 0.0f;
    a.seek_time += dt * speed;
    // An empty clip has no length to wrap by: the loop below would not end and fmod would return
    // NaN.
    if (duration <= 0.0f) {
        a.seek_time = 0.0f;
        if (a.repeat_mode != RepeatMode::Forever)
            a.finished = true;
        return;
    }
    bool forward = speed >= 0.0f;
    while (forward ? a.seek_time >= duration : a.seek_time < 0.0f) {
        ++a.completions;
        // With a repeat count of 2 the first crossing wraps and the second stops.
        bool more = a.repeat_mode == RepeatMode::Forever ||
                    (a.repeat_mode == RepeatMode::Count && a.completions < a.repeat_count);
        if (!more) {
            a.seek_time = forward ? duration : 0.0f;
            a.finished = true;
            return;
        }
        // Wrap by whole clip lengths; a huge step wraps once with fmod instead of looping.
        float wrapped = std::fmod(a.seek_time, duration);
        // Playing backwards, fmod keeps the minus sign: -0.5 in a clip of 2 becomes 1.5.
        a.seek_time = wrapped < 0.0f ? wrapped + duration : wrapped;
        // Adding the duration to a tiny negative time can round up to the duration itself, which
        // is outside the range.
        if (a.seek_time >= duration)
            a.seek_time = 0.0f;
    }
}

} // namespace

void advance_player(AnimationPlayer& player, const AnimationGraph& graph, const Assets<AnimationClip>& clips,
                    float dt) {
    for (auto& [node, a] : player.active) {
        if (node >= graph.nodes.size() || graph.nodes[node].kind != AnimationNodeKind::Clip)
            continue;
        const AnimationClip* clip = clips.get(graph.nodes[node].clip);
        if (clip == nullptr)
            continue;
        advance_one(a, clip->duration, dt);
    }
}

} // namespace eng
