#pragma once
// Animation players: which graph nodes are playing, at what time, speed, weight and repeat.
// Advancing and sampling are plain functions, testable without a window.

#include <cstdint>
#include <map>

#include "eng/assets/assets.hpp"
#include "eng/scene/animation_graph.hpp"

namespace eng {

enum class RepeatMode : std::uint8_t {
    Never,   // play once and hold the last pose
    Count,   // play `repeat_count` times in all
    Forever, // loop
};

struct ActiveAnimation {
    float weight = 1.0f; // set by cross-fades; multiplied with the graph weights
    float speed = 1.0f;
    RepeatMode repeat_mode = RepeatMode::Never;
    std::uint32_t repeat_count = 1;
    float seek_time = 0.0f; // seconds into the clip
    std::uint32_t completions = 0;
    bool paused = false;
    bool finished = false;

    ActiveAnimation& repeat() {
        repeat_mode = RepeatMode::Forever;
        return *this;
    }
    ActiveAnimation& set_repeat(RepeatMode mode, std::uint32_t count = 1) {
        repeat_mode = mode;
        repeat_count = count;
        return *this;
    }
    ActiveAnimation& set_speed(float s) {
        speed = s;
        return *this;
    }
    ActiveAnimation& seek_to(float t) {
        seek_time = t;
        finished = false;
        return *this;
    }
    bool is_finished() const { return finished; }
};

struct AnimationPlayer {
    std::map<AnimationNodeIndex, ActiveAnimation> active; // ordered by node index

    // Starts the node from the beginning when it is not playing; a playing node keeps its
    // place. Returns it for settings.
    ActiveAnimation& play(AnimationNodeIndex node);
    void stop(AnimationNodeIndex node) { active.erase(node); }
    void stop_all() { active.clear(); }
    bool is_playing_animation(AnimationNodeIndex node) const { return active.count(node) != 0; }
    ActiveAnimation* animation_mut(AnimationNodeIndex node);
    const ActiveAnimation* animation(AnimationNodeIndex node) const;
    bool all_finished() const;
};

// Moves every unpaused animation on by dt × its speed, looping or finishing by its clip's
// duration. An animation whose clip is not loaded yet waits at its place.
void advance_player(AnimationPlayer& player, const AnimationGraph& graph, const Assets<AnimationClip>& clips,
                    float dt);

} // namespace eng
