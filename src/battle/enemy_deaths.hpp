#pragma once
// A killed enemy's body: a ground enemy plays its death where it stands, a flyer is flung
// forward, tumbles and falls onto the terrain; then the body rests, dissolves, sinks over 0.9 s
// and goes. Bodies that fall off the world or into a deep pit go at once.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "eng/transform/transform.hpp"

namespace eng {
class World;
}

namespace ew {

// The terrain's height at (x, z); empty when the level has no terrain.
using GroundHeight = std::function<float(float x, float z)>;

// What one frame of a body asks for besides its own changes.
struct DeathFrame {
    std::optional<std::uint32_t> play; // graph node to cross-fade to, played once
    std::vector<EnemyEffectKind> effects;
    bool despawn = false;
};

// One frame of a body; `clips` is the kind's entry, or null when its kind has none.
DeathFrame step_dying_enemy(DyingEnemy& body, eng::Transform& transform, const EnemyClips* clips,
                            const eng::Assets<eng::AnimationClip>& clip_store, const GroundHeight& ground,
                            float dt);

void animate_dying_enemies(eng::World& world);

} // namespace ew
