#pragma once
// What a tower model carries beyond its parts: the weapon-rig root's link to its tower, its
// recoil, muzzles and shot timers, and the grow-in of a first build.

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "eng/ecs/entity.hpp"
#include "visuals/board_feedback/spin_bob.hpp"

namespace ew {

// On a weapon-rig root: the tower entity it belongs to. The rig is no child of the tower (it
// stands in world space so it can turn freely), so everything that aims or removes rigs finds
// them through this link.
struct TurretTop {
    eng::Entity tower;
};

// The kick of a rig root after a shot: `t` is 1 right after it and settles to 0.
struct Recoil {
    glm::vec3 rest{0.0f};
    float t = 0.0f;
};

// A model growing in after its first build (removed when grown).
struct Grow {
    float elapsed = 0.0f;
    float delay = 0.0f;
    bool squash = false;
};

inline constexpr float never_fired = std::numeric_limits<float>::max();

// The muzzles of a rig root and the time since each last fired.
struct WeaponRig {
    std::vector<glm::vec3> muzzles; // rig-local
    std::vector<float> timers;      // one per muzzle, at least one
    std::uint64_t cursor = 0;       // the muzzle that fires next
    float interval = 1.0f;          // seconds per shot, set at each shot
    std::uint8_t variant = 0;
    bool flag = false;
};

// On a shot part lying ready in a rig (a bolt, a spear, a vial): the muzzle it belongs to and
// where it rests, so the shot can hide and return it.
struct Ammo {
    std::uint64_t slot = 0;
    glm::vec3 rest{0.0f};
};

// The stone in a catapult arm's cup, a child of the arm.
struct ArmBall {};

// A catapult arm: seconds since its last throw and seconds per shot.
struct ThrowArm {
    float t = never_fired;
    float period = 1.0f;
};

// Parts that turn or float carry Spin and Bob (visuals/board_feedback/spin_bob.hpp).

// A part that swells as its tower charges a shot.
struct Charge {
    glm::vec3 base_scale{1.0f};
    float timer = 0.0f; // seconds since the part's last charge mote
};

// The visual level a tower stage is drawn at: stages above 3 look like 3, stage 0 like 1.
std::uint32_t visual_level(std::uint32_t stage);

} // namespace ew
