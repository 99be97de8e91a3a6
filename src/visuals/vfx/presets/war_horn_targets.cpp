#include "visuals/vfx/presets/war_horn_targets.hpp"

namespace ew {

std::vector<WarHornTarget> war_horn_targets(std::span<const sim::SimTower> towers,
                                            const TowerTopLookup& top_of) {
    std::vector<WarHornTarget> targets;
    for (const sim::SimTower& tower : towers) {
        const std::optional<glm::vec3> top = top_of(tower.id);
        if (!top)
            continue;
        targets.push_back(WarHornTarget{tower.id, glm::vec3(tower.position.x, 0.18f, tower.position.z),
                                        *top + glm::vec3(0.0f, 0.3f, 0.0f)});
    }
    return targets;
}

} // namespace ew
