/*
 * Turns a level index and the LevelState into a running battle. start_level clears the board
 * entities, clamps the index, derives a tuned configuration and creates the simulation from it; in
 * a Gauntlet run it then overwrites the lives with the carried ones. The board layout is built
 * from that simulation before it moves into SimResource, and the selections and the pause are
 * reset last. With no configuration loaded, nothing is touched.
 */
#include "ui/level_start.hpp"

#include <algorithm>
#include <vector>

#include "battle/grid_input.hpp"
#include "battle/map_layout.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "state/selection.hpp"

namespace ew {

namespace {

template <class Marker>
void despawn_all(eng::World& world) {
    // A recursive despawn can take later entries of this list with it, so each entity is checked
    // again when its turn comes.
    for (eng::Entity e : world.query<eng::Entity, eng::With<Marker>>().entities())
        if (world.contains(e))
            eng::despawn_recursive(world, e);
}

// Everything on the board that belongs to one battle.
void clear_battlefield(eng::World& world) {
    despawn_all<MapTile>(world);
    despawn_all<Tower>(world);
    despawn_all<RangeRing>(world);
    if (auto* entities = world.get_resource<SimEntities>())
        *entities = SimEntities{};
}

} // namespace

const std::shared_ptr<const sim::GameConfig>& active_config(const eng::World& world) {
    return world.resource<const ConfigResource>().config;
}

std::uint64_t clamped_level(std::uint64_t level, std::uint64_t level_count) {
    // Testing for zero first keeps level_count - 1 from wrapping round. With 16 levels, level 20
    // becomes 15.
    return level_count == 0 ? 0 : std::min(level, level_count - 1);
}

sim::Difficulty battle_difficulty(const LevelState& state) {
    if (state.gauntlet || state.challenge != sim::ChallengeKind::None)
        return sim::Difficulty{1};
    return state.difficulty;
}

GauntletLives carried_lives(const GauntletLives& run) {
    // The maximum is raised to 1 first because std::clamp needs a lower bound no greater than its
    // upper one. Lives 9 of 0 become 1 of 1.
    const std::int32_t max_lives = std::max(run.max_lives, std::int32_t{1});
    return GauntletLives{std::clamp(run.lives, std::int32_t{1}, max_lives), max_lives};
}

void start_level(eng::World& world, std::uint64_t level) {
    const auto* configured = world.get_resource<const ConfigResource>();
    if (configured == nullptr || !configured->config)
        return;
    const std::shared_ptr<const sim::GameConfig> config = configured->config;
    clear_battlefield(world);

    LevelState& state = world.resource_mut<LevelState>().write();
    state.level = clamped_level(level, config->levels.size());
    auto tuned = std::make_shared<const sim::GameConfig>(config->with_codex_and_challenge(
        state.gauntlet ? std::vector<std::uint8_t>{} : state.codex, state.challenge));
    auto created = sim::Sim::create(std::move(tuned), state.level, battle_difficulty(state));
    if (!created.ok()) {
        eng::log_warn(world, "the level could not be started");
        return;
    }
    sim::Sim battle = std::move(created).value();
    if (state.gauntlet) {
        const GauntletLives lives = carried_lives(*state.gauntlet);
        battle.max_lives = lives.max_lives;
        battle.lives = lives.lives;
    }
    if (eng::Mut<MapGrid> map_grid = world.resource_mut<MapGrid>()) {
        eng::Commands commands = world.commands();
        // Must come before the battle is moved into SimResource below, since the layout reads its
        // level and grid.
        build_map_layout(commands, battle.level, battle.grid, map_grid.write());
    }
    world.resource_mut<SimResource>().set(std::move(battle));

    if (eng::Mut<SelectedBuild> build = world.resource_mut<SelectedBuild>())
        build.set(SelectedBuild{});
    if (eng::Mut<SelectedEntity> selected = world.resource_mut<SelectedEntity>())
        selected.set(SelectedEntity{});
    if (auto* clock = world.get_resource<eng::VirtualTime>())
        clock->unpause();
}

} // namespace ew
