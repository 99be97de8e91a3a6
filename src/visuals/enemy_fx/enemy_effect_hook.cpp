/*
 * Turns enemy effect events into visuals: floating texts, mesh particles or Vfx presets.
 * Installing the hook stores the dispatcher in the EnemyEffectHook resource, and callers reach it
 * through there. The dispatcher handles the kinds that need no Vfx resource first, then looks Vfx
 * up for the rest. An effect whose resources are absent is dropped silently.
 */
#include "visuals/enemy_fx/enemy_effect_hook.hpp"

#include <glm/vec3.hpp>

#include "eng/assets/assets.hpp"
#include "eng/ecs/command_queue.hpp"
#include "eng/ecs/commands.hpp"
#include "eng/ecs/world.hpp"
#include "eng/render/color.hpp"
#include "eng/render/material.hpp"
#include "eng/render/render_components.hpp"
#include "eng/tasks/thread_random.hpp"
#include "eng/transform/transform.hpp"
#include "visuals/board_feedback/floating_texts.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/vfx/presets/corpse_effects.hpp"
#include "visuals/vfx/presets/enemy_effects.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

namespace {

// An area hit is warm and larger; a single hit plain white.
const eng::ui::Color area_hit_colour{1.0f, 0.75f, 0.35f, 1.0f};
const eng::ui::Color miss_colour{0.75f, 0.95f, 0.75f, 1.0f};

// Both pointers are needed to make a glowing particle, so the bool test fails if either is null
// and the caller skips its effect.
struct GlowStores {
    GlowMaterials* glows = nullptr;
    eng::Assets<eng::StandardMaterial>* materials = nullptr;
    explicit operator bool() const { return glows && materials; }
};

GlowStores glow_stores(eng::World& world) {
    return {world.get_resource<GlowMaterials>(), world.get_resource<eng::Assets<eng::StandardMaterial>>()};
}

void leak_sparks(eng::World& world, glm::vec3 at) {
    const GlowStores stores = glow_stores(world);
    if (!stores)
        return;
    const auto material =
        glow_material(*stores.glows, *stores.materials, eng::Color::srgb(1.0f, 0.25f, 0.2f, 1.0f), 4.0f);
    // The spawns are only recorded in this local queue; without the apply below they would be lost
    // when it goes out of scope.
    eng::CommandQueue queue;
    eng::Commands commands(world, queue);
    spawn_particle(commands, stores.glows->particle_mesh, material, at, 20, 5.0f, 0.08f, 0.6f);
    queue.apply(world);
}

// A pale blue spark in a box of 0.8 around the feet, up to 0.64 above them, rising and shrinking
// away in 0.6 s.
void frost_mote(eng::World& world, glm::vec3 feet) {
    const GlowStores stores = glow_stores(world);
    if (!stores)
        return;
    const auto material =
        glow_material(*stores.glows, *stores.materials, eng::Color::srgb(0.6f, 0.92f, 1.0f, 1.0f), 2.5f);
    // Drawn in separate statements to fix their order, which C++ leaves open between the arguments
    // of one call. The height runs from 0.16 at r2 = 0 to 0.64 at r2 = 1, and the sides reach 0.4
    // either way.
    const float r1 = eng::thread_unit();
    const float r2 = eng::thread_unit();
    const float r3 = eng::thread_unit();
    eng::Transform at = eng::Transform::from_translation(
        feet + glm::vec3(0.8f * (r1 - 0.5f), 0.8f * (0.2f + 0.6f * r2), 0.8f * (r3 - 0.5f)));
    at.scale = glm::vec3(0.06f);
    Particle mote;
    mote.velocity = glm::vec3(0.0f, 0.8f, 0.0f);
    mote.gravity = 0.0f;
    mote.drag = 1.0f;
    // Both lives start equal, so the mote begins with its whole life left; the size likewise
    // matches the scale set on the transform.
    mote.life = 0.6f;
    mote.max_life = 0.6f;
    mote.size = 0.06f;
    world.spawn(eng::Mesh3d{stores.glows->particle_mesh}, eng::MeshMaterial3d{material}, at,
                eng::NotShadowCaster{}, mote);
}

// Adds the current position to the trail kept under the effect's id, then emits the orbiting part.
// For this kind the area flag means the trail is over, and the last point is pushed before it
// ends.
void meteor_trail(Vfx& vfx, const EnemyEffect& effect) {
    vfx.push_trail_point(effect.id, effect.position);
    // Stands in when the effect brings no accumulator. It restarts at 0 on each call, so nothing
    // carries over from one frame to the next.
    float spare = 0.0f;
    vfx_orbit_trail(vfx, effect.position, effect.velocity, effect.dt,
                    effect.accumulator ? *effect.accumulator : spare);
    if (effect.area)
        vfx.end_trail(effect.id);
}

} // namespace

// The two switches split the kinds by what they need: damage numbers, misses, leak sparks and
// frost motes return from the first, so they still show in a world without Vfx. A new kind that
// draws through Vfx belongs in the second; in neither, it is ignored.
void show_enemy_effect_in_vfx(eng::World& world, const EnemyEffect& effect) {
    switch (effect.kind) {
    case EnemyEffectKind::DamageNumber:
        spawn_damage_number(world, effect.position, effect.amount,
                            effect.area ? area_hit_colour : eng::ui::kWhite, effect.area);
        return;
    case EnemyEffectKind::Miss:
        spawn_floating_text(world, effect.position, "Miss", miss_colour);
        return;
    case EnemyEffectKind::LeakSparks:
        leak_sparks(world, effect.position);
        return;
    case EnemyEffectKind::FrostMote:
        frost_mote(world, effect.position);
        return;
    default:
        break;
    }
    Vfx* vfx = world.get_resource<Vfx>();
    if (vfx == nullptr)
        return;
    switch (effect.kind) {
    case EnemyEffectKind::CorpseLand:
        vfx_corpse_land(*vfx, effect.position, effect.size);
        break;
    case EnemyEffectKind::CorpseDissolve:
        vfx_corpse_dissolve(*vfx, effect.position, effect.size);
        break;
    case EnemyEffectKind::CorpseSink:
        vfx_corpse_sink(*vfx, effect.position, effect.size, effect.dt);
        break;
    case EnemyEffectKind::Enrage:
        vfx_enrage(*vfx, effect.position, effect.size);
        break;
    case EnemyEffectKind::BossPhase:
        vfx_boss_phase(*vfx, effect.position, effect.size, effect.area);
        break;
    case EnemyEffectKind::MeteorTrail:
        meteor_trail(*vfx, effect);
        break;
    default:
        break;
    }
}

// Keeps an EnemyEffectHook that is already there and overwrites just its show and aura_style
// members, so calling this again does no harm.
void install_enemy_effect_hook(eng::World& world) {
    if (!world.has_resource<EnemyEffectHook>())
        world.insert_resource(EnemyEffectHook{});
    auto& hook = world.resource<EnemyEffectHook>();
    hook.show = show_enemy_effect_in_vfx;
    hook.aura_style = enemy_fx_style;
}

} // namespace ew
