/*
 * Keeps clips and blends in one flat list, linked by parent index, and multiplies weights up that
 * chain. A node's index is its position in the list, so indices hold as long as nodes are only
 * appended.
 */
#include "eng/scene/animation_graph.hpp"

namespace eng {

AnimationNodeIndex AnimationGraph::add_clip(Handle<AnimationClip> clip, float weight,
                                            AnimationNodeIndex parent) {
    nodes.push_back({AnimationNodeKind::Clip, clip, weight, parent});
    return static_cast<AnimationNodeIndex>(nodes.size() - 1);
}

AnimationNodeIndex AnimationGraph::add_blend(float weight, AnimationNodeIndex parent) {
    nodes.push_back({AnimationNodeKind::Blend, {}, weight, parent});
    return static_cast<AnimationNodeIndex>(nodes.size() - 1);
}

// A clip of weight 0.5 under a blend of 0.4 gives 0.2. An index outside the list gives 0.
float AnimationGraph::effective_weight(AnimationNodeIndex node) const {
    float w = 1.0f;
    // Parents always have smaller indices, so the walk ends; the bound guards hand-made graphs.
    for (std::size_t steps = 0; steps <= nodes.size(); ++steps) {
        if (node >= nodes.size())
            return 0.0f;
        const auto& n = nodes[node];
        w *= n.weight;
        if (!n.parent)
            return w;
        node = *n.parent;
    }
    // Reached only when the parents form a loop.
    return 0.0f;
}

// out.nodes runs parallel to clips; a clip listed twice gets two nodes.
GraphFromClips graph_from_clips(const std::vector<Handle<AnimationClip>>& clips) {
    GraphFromClips out;
    for (auto clip : clips)
        out.nodes.push_back(out.graph.add_clip(clip, 1.0f));
    return out;
}

} // namespace eng
