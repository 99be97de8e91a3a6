/*
 * Cross-fades a player from one animation to another. play() turns the wanted duration into a rate
 * of weight change per second for the animations involved, and advance_transitions() applies those
 * rates until a weight reaches 1 or an animation runs out and is stopped.
 */
#include "eng/scene/animation_transitions.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

ActiveAnimation& AnimationTransitions::play(AnimationPlayer& player, AnimationNodeIndex node,
                                            float duration) {
    // A zero, negative, NaN or infinite duration switches at once.
    bool instant = !(duration > 0.0f) || !std::isfinite(duration);
    // An older fade of this node must go first, or it would act alongside the one added below.
    std::erase_if(fades, [&](const AnimationFade& f) { return f.node == node; });
    if (instant) {
        // Keep the node's own state if it was playing; drop everything else.
        std::optional<ActiveAnimation> kept;
        if (const ActiveAnimation* a = player.animation(node))
            kept = *a;
        player.stop_all();
        fades.clear();
        ActiveAnimation& a = player.play(node);
        if (kept)
            a = *kept;
        a.weight = 1.0f;
        main = node;
        return a;
    }
    // Everything else that plays fades out at a rate that empties its current weight in time.
    for (auto& [other, a] : player.active) {
        if (other == node)
            continue;
        auto fade =
            std::find_if(fades.begin(), fades.end(), [&](const AnimationFade& f) { return f.node == other; });
        // A weight of 0.6 over 2 seconds gives -0.3 per second. A weight of 0 gives a rate of
        // zero, which the next advance treats as faded out.
        float rate = -std::max(a.weight, 0.0f) / duration;
        if (fade == fades.end())
            fades.push_back({other, rate});
        else if (fade->rate > 0.0f)
            fade->rate = rate; // it was fading in; one already fading out keeps its pace
    }
    // Must be asked before play(), which creates the entry.
    bool was_playing = player.is_playing_animation(node);
    ActiveAnimation& a = player.play(node);
    if (!was_playing)
        a.weight = 0.0f;
    // The rate assumes a start from 0, so a node already at 0.5 arrives in half the duration.
    if (a.weight < 1.0f)
        fades.push_back({node, 1.0f / duration});
    main = node;
    return a;
}

void advance_transitions(AnimationTransitions& transitions, AnimationPlayer& player, float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    // Returning true drops the fade, as happens when its animation is no longer in the player.
    std::erase_if(transitions.fades, [&](const AnimationFade& f) {
        ActiveAnimation* a = player.animation_mut(f.node);
        if (a == nullptr)
            return true;
        a->weight += f.rate * dt;
        if (f.rate > 0.0f && a->weight >= 1.0f) {
            a->weight = 1.0f;
            return true;
        }
        if (f.rate <= 0.0f && a->weight <= 0.0f) {
            player.stop(f.node);
            return true;
        }
        return false;
    });
}

} // namespace eng
