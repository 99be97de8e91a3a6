/*
 * Mixes the sampled channels of the active clips into one pose per target. The order is clear(),
 * any number of accumulate() calls, then finish(), which turns weighted sums into averages;
 * sample_player() runs all three. The touched_ list limits clearing and finishing to the targets
 * in use, so the arrays can keep their size between frames.
 */
#include "eng/scene/animation_pose.hpp"

namespace eng {

void AnimationPose::clear() {
    for (auto t : touched_) {
        nodes_[t] = NodePose{};
        sums_[t] = Sum{};
        seen_[t] = 0;
    }
    touched_.clear();
}

void AnimationPose::accumulate(std::uint32_t target, ChannelProperty property, const glm::vec4& value,
                               float weight) {
    // The three arrays share one index and must grow together.
    if (target >= nodes_.size()) {
        nodes_.resize(target + 1);
        sums_.resize(target + 1);
        seen_.resize(target + 1, 0);
    }
    // Keeps a target from entering touched_ twice.
    if (!seen_[target]) {
        seen_[target] = 1;
        touched_.push_back(target);
    }
    Sum& s = sums_[target];
    switch (property) {
    case ChannelProperty::Translation:
        s.translation += glm::vec3(value) * weight;
        s.w_translation += weight;
        break;
    case ChannelProperty::Scale:
        s.scale += glm::vec3(value) * weight;
        s.w_scale += weight;
        break;
    case ChannelProperty::Rotation:
        // q and -q are one rotation: add each on the side of what is already there.
        if (s.w_rotation > 0.0f && glm::dot(s.rotation, value) < 0.0f)
            s.rotation -= value * weight;
        else
            s.rotation += value * weight;
        s.w_rotation += weight;
        break;
    }
}

void AnimationPose::finish() {
    for (auto t : touched_) {
        const Sum& s = sums_[t];
        NodePose& n = nodes_[t];
        // Dividing by the summed weight means weights need not add up to 1: x values 2 and 8 at
        // 0.5 and 0.25 give 3 / 0.75 = 4. A property with no weight keeps its flag unset.
        if (s.w_translation > 0.0f) {
            n.translation = s.translation / s.w_translation;
            n.has_translation = true;
        }
        if (s.w_scale > 0.0f) {
            n.scale = s.scale / s.w_scale;
            n.has_scale = true;
        }
        // Normalising the sum takes the place of dividing by w_rotation, which only tells whether
        // something was added.
        float len = glm::length(s.rotation);
        if (s.w_rotation > 0.0f && len > 0.0f) {
            n.rotation = quat_from_xyzw(s.rotation / len);
            n.has_rotation = true;
        }
    }
}

// Paused and finished animations still count, at the time where they stand.
void sample_player(const AnimationPlayer& player, const AnimationGraph& graph,
                   const Assets<AnimationClip>& clips, AnimationPose& pose) {
    pose.clear();
    for (const auto& [node, a] : player.active) {
        if (node >= graph.nodes.size() || graph.nodes[node].kind != AnimationNodeKind::Clip)
            continue;
        float w = a.weight * graph.effective_weight(node);
        // The negated test also skips a NaN weight.
        if (!(w > 0.0f))
            continue;
        const AnimationClip* clip = clips.get(graph.nodes[node].clip);
        if (clip == nullptr)
            continue;
        for (const auto& channel : clip->channels)
            pose.accumulate(channel.target, channel.property, sample_channel(channel, a.seek_time), w);
    }
    pose.finish();
}

} // namespace eng
