#pragma once
// The one list of towers a war horn stirs, for its burst, its aura, its sound and its buff
// display alike. Every placed tower is in it, disabled ones too: the horn speeds up every tower
// while it sounds, and a tower that wakes up during the horn fires at the horn's rate. A tower
// whose model has no turning part yet has no top to sound from and is left out.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "ew/sim/sim/sim_tower.hpp"

namespace ew {

struct WarHornTarget {
    std::uint32_t tower = 0; // simulation id
    glm::vec3 ground{0.0f};  // (x, 0.18, z) of the tower
    glm::vec3 upper{0.0f};   // the tower's top point raised by 0.3: where bursts, auras and buffs show
};

// The top point of a tower (the rest point of its turning part), by simulation id.
using TowerTopLookup = std::function<std::optional<glm::vec3>(std::uint32_t)>;

// In simulation order.
std::vector<WarHornTarget> war_horn_targets(std::span<const sim::SimTower> towers,
                                            const TowerTopLookup& top_of);

} // namespace ew
