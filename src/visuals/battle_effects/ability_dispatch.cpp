/*
 * Plays ability effects from two sources each frame. Events trigger the one-off bursts, while the
 * gold rush and war horn timers drive the effects that last. Enemy positions are remembered from
 * one frame to the next, so the events must be handled before that memory is refilled.
 */
#include "visuals/battle_effects/ability_dispatch.hpp"

#include <optional>
#include <variant>
#include <vector>

#include "battle/enemy_anchors.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/battle_effects/tower_points.hpp"
#include "visuals/vfx/presets/ability_effects.hpp"
#include "visuals/vfx/presets/war_horn_targets.hpp"

namespace ew {

namespace {

// Finds each tower's top in two steps, from battle id to entity and from entity to point. A tower
// that fails either step yields no point, which is passed on as nullopt.
std::vector<WarHornTarget> current_war_horn_targets(eng::World& world, const sim::Sim& battle) {
    const std::map<eng::Entity, glm::vec3> tops = tower_top_points(world);
    const auto* entities = world.get_resource<const SimEntities>();
    return war_horn_targets(battle.towers, [&](std::uint32_t id) -> std::optional<glm::vec3> {
        if (entities == nullptr)
            return std::nullopt;
        const auto entity = entities->towers.find(id);
        if (entity == entities->towers.end())
            return std::nullopt;
        const auto top = tops.find(entity->second);
        if (top == tops.end())
            return std::nullopt;
        return top->second;
    });
}

void play_ability(eng::World& world, Vfx& vfx, const sim::Sim& battle,
                  const sim::SimEvent::AbilityUsed& used) {
    const auto& abilities = battle.config->abilities;
    // The index comes from the event, so one outside the configured list is ignored.
    if (used.ability >= abilities.size())
        return;
    const sim::AbilityEffect::Value& effect = abilities[used.ability].effect.value;
    if (std::holds_alternative<sim::AbilityEffect::WarHorn>(effect)) {
        for (const WarHornTarget& target : current_war_horn_targets(world, battle))
            vfx_war_horn(vfx, target.ground, target.upper);
    } else if (std::holds_alternative<sim::AbilityEffect::GoldRush>(effect)) {
        std::vector<glm::vec3> anchors;
        for (const sim::SimEnemy& e : battle.enemies) {
            // Enemies without health may still be in the list; the burst is meant for the living.
            if (e.health <= 0.0f)
                continue;
            if (const auto anchor = enemy_anchor_point(world, e.id))
                anchors.push_back(*anchor);
        }
        vfx_gold_rush(vfx, anchors);
    } else if (const auto* rift = std::get_if<sim::AbilityEffect::TimeRift>(&effect)) {
        // The target has only x and z, so the height above the ground is fixed here.
        vfx_time_rift(vfx, glm::vec3(used.target.x, 0.18f, used.target.z), rift->radius, rift->duration);
    }
}

} // namespace

void dispatch_ability_fx(eng::World& world, eng::Local<LastEnemyAnchors> last_seen) {
    const auto* battle = world.get_resource<const SimResource>();
    auto* vfx = world.get_resource<Vfx>();
    if (battle == nullptr || vfx == nullptr || battle->config == nullptr)
        return;
    const float dt = frame_delta(world);
    const float s = frame_elapsed(world);

    if (const auto* events = world.get_resource<const FrameEvents>())
        for (const sim::SimEvent& event : events->events) {
            if (const auto* killed = std::get_if<sim::SimEvent::EnemyKilled>(&event.payload)) {
                // Kills yield coins only while the gold rush is running.
                if (battle->gold_rush_timer <= 0.0f)
                    continue;
                std::optional<glm::vec3> anchor = enemy_anchor_point(world, killed->id);
                // The current anchor is preferred; last frame's is the fallback, and an enemy with
                // neither gets no coins.
                if (!anchor)
                    if (const auto seen = last_seen->find(killed->id); seen != last_seen->end())
                        anchor = seen->second;
                if (anchor)
                    vfx_gold_coin_burst(*vfx, *anchor - glm::vec3(0.0f, 0.3f, 0.0f));
            } else if (const auto* used = std::get_if<sim::SimEvent::AbilityUsed>(&event.payload)) {
                play_ability(world, *vfx, *battle, *used);
            } else if (const auto* strike = std::get_if<sim::SimEvent::HolyStrike>(&event.payload)) {
                vfx_holy_strike(*vfx, glm::vec3(strike->point.x, 0.78f, strike->point.z));
            }
        }

    // Rebuilt from scratch after the events, so it holds just this frame's enemies and does not
    // grow. Clearing it earlier would take away the fallback used above.
    last_seen->clear();
    for (const sim::SimEnemy& e : battle->enemies) {
        const std::optional<glm::vec3> anchor = enemy_anchor_point(world, e.id);
        if (!anchor)
            continue;
        // Stored before the glint test, so enemies that are underground or get no glint are
        // remembered too.
        last_seen->emplace(e.id, *anchor);
        // The id times 1.7 gives each enemy its own offset, for instance 5.1 for id 3, so that the
        // glints do not all run alike.
        if (battle->gold_rush_timer > 0.0f && e.health > 0.0f && !sim::hidden_underground(e))
            vfx_gold_rush_glint(*vfx, *anchor, s, static_cast<float>(e.id) * 1.7f, dt);
    }

    if (battle->war_horn_timer > 0.0f)
        for (const WarHornTarget& target : current_war_horn_targets(world, *battle))
            vfx_war_horn_aura(*vfx, target.upper, dt);
}

void add_ability_dispatch(eng::App& app) {
    // Ordered after the battle's visuals because the anchors and tower tops are read from what
    // those have set up for this frame.
    app.add_systems(eng::Update, ENG_SYSTEM(dispatch_ability_fx)).after(SimVisualsSet{});
}

} // namespace ew
