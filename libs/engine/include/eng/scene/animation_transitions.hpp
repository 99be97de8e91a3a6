#pragma once
// Cross-fades between the animations of one player: the newly played node fades in while the
// one it replaces (and any still fading) fade out, each over the transition's duration.

#include <optional>
#include <vector>

#include "eng/scene/animation_player.hpp"

namespace eng {

struct AnimationFade {
    AnimationNodeIndex node = 0;
    float rate = 0.0f; // weight per second; positive fades in, negative fades out
};

struct AnimationTransitions {
    std::optional<AnimationNodeIndex> main; // the node played last
    std::vector<AnimationFade> fades;

    // Switches the player to `node` over `duration` seconds (0 switches at once and stops the
    // others). A node that is already playing keeps its time; a node fading out turns round.
    ActiveAnimation& play(AnimationPlayer& player, AnimationNodeIndex node, float duration);
};

// Moves the fades on by dt; an animation that has faded out is stopped.
void advance_transitions(AnimationTransitions& transitions, AnimationPlayer& player, float dt);

} // namespace eng
