#pragma once
// Animation graphs: a tree of nodes under a root, whose leaves play clips. A node's weight
// multiplies down to the clips below it. Players name what they play by graph node index.

#include <cstdint>
#include <optional>
#include <vector>

#include "eng/assets/asset_id.hpp"
#include "eng/scene/animation_clip.hpp"

namespace eng {

using AnimationNodeIndex = std::uint32_t;

enum class AnimationNodeKind : std::uint8_t { Root, Blend, Clip };

struct AnimationGraphNode {
    AnimationNodeKind kind = AnimationNodeKind::Root;
    Handle<AnimationClip> clip; // Clip nodes only
    float weight = 1.0f;
    std::optional<AnimationNodeIndex> parent;
};

struct AnimationGraph {
    std::vector<AnimationGraphNode> nodes{AnimationGraphNode{}}; // node 0 is the root

    static constexpr AnimationNodeIndex root = 0;

    // Adds a node under `parent` and returns its index (indices count up from 1 in the order
    // nodes are added).
    AnimationNodeIndex add_clip(Handle<AnimationClip> clip, float weight, AnimationNodeIndex parent = root);
    AnimationNodeIndex add_blend(float weight, AnimationNodeIndex parent = root);

    // The product of the weights from the node up to the root; 0 for an unknown node.
    float effective_weight(AnimationNodeIndex node) const;
};

// A graph with every clip under the root at weight 1, and the clips' node indices in order.
struct GraphFromClips {
    AnimationGraph graph;
    std::vector<AnimationNodeIndex> nodes;
};
GraphFromClips graph_from_clips(const std::vector<Handle<AnimationClip>>& clips);

} // namespace eng
