/*
 * Draws the beams of beam towers and fades out bolt segments, two systems that share no state. The
 * beam system first collects one origin per tower entity, then walks the battle's towers and links
 * tower, rig and enemy entities through SimEntities. It keeps the set of beaming towers from one
 * frame to the next, which is how it tells a beam that starts from one that goes on.
 */
#include "projectiles/tower_beams.hpp"

#include <map>
#include <vector>

#include "battle/enemy_entities.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/time/time.hpp"
#include "projectiles/shot_effect_presets.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_delta.hpp"
#include "state/frame_events.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/vfx/bolt_segment.hpp"

namespace ew {

glm::vec3 beam_origin(const eng::Transform& rig, const Recoil& kick, const WeaponRig& weapon) {
    if (weapon.muzzles.empty())
        return kick.rest;
    return kick.rest + rig.rotation * weapon.muzzles.front();
}

bool fade_bolt_segment(BoltSegment& segment, eng::Transform& at, float dt) {
    segment.life -= dt;
    if (segment.life <= 0.0f)
        return false;
    // Runs down to 0 with the life left: 0.08 s gives half thickness. Only x and y shrink; z keeps
    // the segment's length.
    const float thickness = segment.life / 0.16f;
    at.scale = glm::vec3(thickness, thickness, segment.length);
    return true;
}

namespace {

struct RigEntry {
    glm::vec3 origin{0.0f};
    std::uint8_t variant = 0;
};

} // namespace

void tower_beam_visuals(eng::World& world, eng::Local<std::set<std::uint32_t>> beaming) {
    const auto* battle = world.get_resource<const SimResource>();
    const auto* entities = world.get_resource<const SimEntities>();
    if (battle == nullptr || entities == nullptr) {
        // Forgetting the towers here makes a beam that is burning when the battle comes back count
        // as newly started.
        beaming->clear();
        return;
    }
    std::map<eng::Entity, RigEntry> rigs;
    world.query<const eng::Transform, const Recoil, const WeaponRig, const TurretTop>().each(
        [&](const eng::Transform& at, const Recoil& kick, const WeaponRig& weapon, const TurretTop& top) {
            // Keyed by the tower's entity, not by its battle id. If a tower has several rigs, the
            // last one visited supplies the origin.
            rigs[top.tower] = RigEntry{beam_origin(at, kick, weapon), weapon.variant};
        });
    const auto* time = world.get_resource<const eng::Time>();
    const float t = time != nullptr ? time->elapsed_secs() : 0.0f;
    const float dt = frame_delta(world);
    const auto* presets = world.get_resource<const ShotEffectPresets>();
    auto* vfx = world.get_resource<Vfx>();
    auto* sfx = world.get_resource<eng::Messages<PlaySfx>>();
    // Built afresh each frame and stored at the end. A tower skipped below is not in it, so its
    // next beam sounds the ignition again.
    std::set<std::uint32_t> now;
    for (const sim::SimTower& tower : battle->towers) {
        if (!std::holds_alternative<sim::AttackKind::Beam>(tower.attack.value) || tower.beam_targets.empty())
            continue;
        const auto entity = entities->towers.find(tower.id);
        if (entity == entities->towers.end())
            continue;
        const auto rig = rigs.find(entity->second);
        if (rig == rigs.end())
            continue; // its model is still being built
        // Comes before the enemies are looked up, so a tower counts as beaming even when none of
        // its targets can be drawn. The sound is sent once per start, not once per target.
        now.insert(tower.id);
        if (!beaming->contains(tower.id) && sfx != nullptr)
            sfx->send(PlaySfx{SfxKind::beam_ignite});
        for (const std::uint32_t enemy_id : tower.beam_targets) {
            const auto enemy = entities->enemies.find(enemy_id);
            if (enemy == entities->enemies.end())
                continue;
            const auto* at = world.get<eng::Transform>(enemy->second);
            const auto* record = world.get<Enemy>(enemy->second);
            if (at == nullptr || record == nullptr)
                continue;
            // Aims at half the height of the enemy's bar: a bar_height of 1.6 puts the beam's end
            // 0.8 above the enemy's position.
            const glm::vec3 target = at->translation + glm::vec3(0.0f, 0.5f * record->bar_height, 0.0f);
            if (presets != nullptr && presets->beam && vfx != nullptr)
                presets->beam(*vfx, rig->second.variant, rig->second.origin, target, tower.beam_mult, t, dt);
        }
    }
    *beaming = std::move(now);
}

void fade_bolt_segments(eng::World& world) {
    const float dt = frame_delta(world);
    // Spent segments are only collected during the query and removed after it, so entities do not
    // vanish while the query is still walking them.
    std::vector<eng::Entity> spent;
    world.query<eng::Entity, BoltSegment, eng::Transform>().each(
        [&](eng::Entity e, BoltSegment& segment, eng::Transform& at) {
            if (!fade_bolt_segment(segment, at, dt))
                spent.push_back(e);
        });
    for (const eng::Entity e : spent)
        eng::despawn_recursive(world, e);
}

void add_tower_beams(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(tower_beam_visuals)).after(SimVisualsSet{});
}

void add_bolt_segment_fading(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(fade_bolt_segments));
}

} // namespace ew
