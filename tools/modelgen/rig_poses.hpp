#pragma once
// The five clips every enemy model carries, in this index order: walk (loops), death, rage
// (loops), fall and land. A pose is each joint's local rotation plus the root's shift from its
// rest place; the clips are sampled from these pose functions.

#include <array>
#include <string_view>
#include <vector>

#include "rig.hpp"

namespace ew::tools {

enum class Clip : std::uint8_t { Walk, Death, Rage, Fall, Land };

struct ClipSpec {
    Clip clip;
    std::string_view name;
    float seconds;
    bool loops;
    int keys; // sampled key frames, ends included
};

const std::array<ClipSpec, 5>& clip_specs();

struct Pose {
    std::vector<glm::quat> rotations; // one per joint
    glm::vec3 root_shift{0.0f};
};

// The rig's pose in `clip` at time t seconds (0 <= t <= the clip's length). Looping clips
// give the same pose at both ends.
Pose pose_at(const Rig& rig, Clip clip, float t);

} // namespace ew::tools
