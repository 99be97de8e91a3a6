/*
 * Feeds the aura effect of each enemy that has an aura record, once per run of the system. The
 * battle's enemies are indexed by id, matched to their entities, and reduced to state bits that go
 * to the effect with the frame's time step and the aura's own timer.
 */
#include "visuals/enemy_fx/enemy_auras.hpp"

#include "battle/enemy_entities.hpp"
#include "battle/enemy_motion.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "state/battle_resources.hpp"
#include "visuals/vfx/presets/enemy_aura_effects.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// The factors multiply: speed 2, haste 1.5, a blizzard slow of 0.4 and an own slow of 0.5 give 2 ×
// 1.5 × 0.6 × 0.5 = 0.9.
float aura_move_speed(const sim::SimEnemy& enemy, const sim::Sim& battle) {
    if (enemy.stun_timer > 0.0f)
        return 0.0f;
    const float blizzard = battle.blizzard_timer > 0.0f ? 1.0f - battle.blizzard_slow : 1.0f;
    float v = enemy.speed * enemy.haste * blizzard;
    if (enemy.slow_timer > 0.0f && enemy.slow > 0.0f)
        v *= 1.0f - enemy.slow;
    return v;
}

std::uint32_t enemy_aura_state(const sim::SimEnemy& enemy, const sim::Sim& battle) {
    return aura_state_bits(enemy.enraged, enemy.ethereal, enemy.burrowed,
                           aura_move_speed(enemy, battle) > 0.0f);
}

void enemy_aura_effects(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    Vfx* vfx = world.get_resource<Vfx>();
    if (battle == nullptr || vfx == nullptr)
        return;
    const float dt = world.resource<const eng::Time>().delta_secs();
    const auto by_id = enemies_by_id(*battle);
    world.query<const Enemy, EnemyAuraFx, const eng::Transform>().each(
        [&](const Enemy& enemy, EnemyAuraFx& aura, const eng::Transform& t) {
            const auto it = by_id.find(enemy.sim_id);
            // The entity can outlast its enemy in the battle; its aura is then skipped.
            if (it == by_id.end())
                return;
            vfx_enemy_aura(*vfx, aura.style, t.translation, aura.height,
                           enemy_aura_state(*it->second, *battle), dt, aura.timer);
        });
}

} // namespace ew
