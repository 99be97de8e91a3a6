/*
 * Gathers the facts of a won battle from several resources into one plain value, has
 * record_won_battle judge it, and stores the outcome for the result screen and, if it counts, in
 * the save.
 */
#include "ui/victory_progress.hpp"

#include "eng/ecs/world.hpp"
#include "save/save_data.hpp"
#include "save/victory_records.hpp"
#include "state/battle_resources.hpp"
#include "state/dev_switches.hpp"

namespace ew {

WonBattle won_battle_of(const eng::World& world) {
    WonBattle battle;
    const LevelState& level = world.resource<const LevelState>();
    battle.level = level.level;
    battle.difficulty = level.difficulty;
    battle.challenge = level.challenge;
    battle.gauntlet_battle = level.gauntlet.has_value();
    // Without a loaded configuration level_count keeps its default.
    if (const auto* config = world.get_resource<const ConfigResource>(); config != nullptr && config->config)
        battle.level_count = config->config->levels.size();
    const BattleCounters& counters = world.resource<const BattleCounters>();
    battle.lives = counters.lives;
    battle.max_lives = counters.max_lives;
    // The developer switches are optional resources; a missing one leaves the flag at its default.
    if (const auto* god = world.get_resource<const GodMode>())
        battle.god_mode = god->on;
    if (const auto* autopilot = world.get_resource<const Autopilot>())
        battle.autopilot = autopilot->enabled;
    return battle;
}

void record_victory_progress(eng::World& world) {
    const WonBattle battle = won_battle_of(world);
    // Worked on a copy so that a victory that records nothing leaves the save unmarked.
    SaveData save = world.resource<const SaveData>();
    const VictoryOutcome outcome = record_won_battle(save, battle);
    // Set even when nothing is recorded, since the result screen needs it for every victory.
    world.resource<LastVictory>() = outcome.last;
    if (outcome.recorded)
        world.resource_mut<SaveData>().write() = std::move(save);
}

} // namespace ew
