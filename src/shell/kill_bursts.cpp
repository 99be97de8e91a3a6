/*
 * Turns the frame's EnemyKilled events into particle bursts. Each event's id is looked up in
 * SimEntities for the entity, whose transform gives the place and whose enemy type decides the
 * size. It must run while the killed enemy's entity is still listed there, since a kill without
 * one is skipped.
 */
#include "shell/kill_bursts.hpp"

#include <optional>

#include "battle/enemy_entities.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/ecs/world.hpp"
#include "eng/transform/global_transform.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/vfx/presets/effect_ramps.hpp"
#include "visuals/vfx/presets/preset_blocks.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

namespace {

// The enemy type of a kill. The battle drops a dead enemy before it reports the kill, so the
// entity's own record of its kind is what usually answers.
std::optional<std::uint64_t> killed_type(const sim::Sim& battle, const eng::World& world, std::uint32_t id,
                                         eng::Entity entity) {
    if (const sim::SimEnemy* enemy = battle.enemy_by_id(id))
        return enemy->enemy_type;
    if (const auto* shown = world.get<Enemy>(entity))
        return shown->kind;
    // With the type unknown, is_boss answers false and the kill gets the small burst.
    return std::nullopt;
}

// The order of the tests matters: the type and the configuration must exist before the index is
// compared, and the index must be in range before the enemy record is read.
bool is_boss(const sim::Sim& battle, std::optional<std::uint64_t> type) {
    return type && battle.config && *type < battle.config->enemies.size() &&
           battle.config->enemies[*type].boss.has_value();
}

} // namespace

std::uint32_t kill_burst_count(bool boss) {
    return boss ? 14u : 3u;
}

// The halving is integer division: a count of 14 gives 14 sparks and 7 puffs, a count of 3 gives 3
// sparks and 1 puff, and a count of 1 would ask for no dust.
void vfx_kill_burst(Vfx& vfx, glm::vec3 point, std::uint32_t count) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    vfx.emit(spark_burst(count, EmitShape::Hemisphere, {2.0f, 4.5f}, 0.09f, ramp_spark), point, up);
    EmitterSpec dust = smoke_puff(count / 2, ramp_dust, 0.5f, 0.8f, 0.6f);
    dust.radius = 0.25f;
    vfx.emit(dust, point, up);
}

void emit_kill_bursts(eng::World& world) {
    const auto* events = world.get_resource<const FrameEvents>();
    const auto* entities = world.get_resource<const SimEntities>();
    const auto* battle = world.get_resource<const SimResource>();
    auto* vfx = world.get_resource<Vfx>();
    // All four resources are needed, so a world without the effect layer or a battle simply shows
    // no bursts.
    if (events == nullptr || entities == nullptr || battle == nullptr || vfx == nullptr)
        return;
    for (const sim::SimEvent& event : events->events) {
        const auto* killed = std::get_if<sim::SimEvent::EnemyKilled>(&event.payload);
        if (killed == nullptr)
            continue;
        const auto found = entities->enemies.find(killed->id);
        if (found == entities->enemies.end())
            continue;
        const auto* placed = world.get<eng::GlobalTransform>(found->second);
        if (placed == nullptr)
            continue;
        const glm::vec3 point = placed->translation() + glm::vec3(0.0f, 0.4f, 0.0f);
        const bool boss = is_boss(*battle, killed_type(*battle, world, killed->id, found->second));
        vfx_kill_burst(*vfx, point, kill_burst_count(boss));
    }
}

} // namespace ew
