#pragma once
// Sampling a player into a pose: every animated node's translation, rotation and scale, the
// weighted blend of all animations that touch it. Reused buffers keep a frame free of
// allocations once they have grown.

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "eng/scene/animation_player.hpp"

namespace eng {

struct NodePose {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool has_translation = false;
    bool has_rotation = false;
    bool has_scale = false;
};

class AnimationPose {
public:
    // Clears the pose for a new sampling without giving back memory.
    void clear();

    // Adds one channel value with a weight (blends add up; `finish` divides them out).
    void accumulate(std::uint32_t target, ChannelProperty property, const glm::vec4& value, float weight);

    // Normalises the sums: each animated property becomes the weighted average of what was
    // added, rotations a normalised weighted sum aligned to the first one added.
    void finish();

    // Nodes touched since `clear`, in the order first touched.
    const std::vector<std::uint32_t>& touched() const { return touched_; }
    const NodePose& node(std::uint32_t target) const { return nodes_[target]; }

private:
    struct Sum {
        glm::vec3 translation{0.0f};
        glm::vec4 rotation{0.0f};
        glm::vec3 scale{0.0f};
        float w_translation = 0.0f, w_rotation = 0.0f, w_scale = 0.0f;
    };
    std::vector<NodePose> nodes_;
    std::vector<Sum> sums_;
    std::vector<std::uint8_t> seen_;
    std::vector<std::uint32_t> touched_;
};

// Samples every animation of the player with a positive weight (its own weight times the
// graph's) into `pose`, then finishes it.
void sample_player(const AnimationPlayer& player, const AnimationGraph& graph,
                   const Assets<AnimationClip>& clips, AnimationPose& pose);

} // namespace eng
