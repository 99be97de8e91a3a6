/*
 * Works out the ability list from the battle's level, the player's loadout and a slot count of
 * three, and stores it in the battle; it does nothing while the settings, the battle or its
 * configuration is absent.
 */
#include "ui/battle_abilities.hpp"

#include <cstdint>
#include <vector>

#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "state/battle_resources.hpp"

namespace ew {

void sync_battle_abilities(eng::World& world) {
    const auto* settings = world.get_resource<const GameSettings>();
    const auto* battle = world.get_resource<const SimResource>();
    if (settings == nullptr || battle == nullptr || battle->wave_started || !battle->config)
        return;
    constexpr std::uint64_t slots = 3;
    std::vector<std::uint64_t> wanted =
        battle->config->battle_abilities(battle->level, settings->loadout, slots);
    if (wanted != battle->allowed_abilities)
        world.resource_mut<SimResource>()->allowed_abilities = std::move(wanted);
}

} // namespace ew
