/*
 * Keeps the tower entities and their models in step with the running battle, in two passes. The
 * first compares the battle's towers with a map from tower id to entity, and spawns, updates or
 * removes entities to match. The second reads the Tower record left on each entity, compares its
 * stage with the stage last shown and replaces body and weapon rig when the visual level changes.
 * Both find a tower's rigs by searching for the link on the rig root. Spawns and removals are
 * queued as commands and take effect at the flush that ends each pass.
 */
#include "visuals/tower_models/tower_model_systems.hpp"

#include <map>
#include <utility>
#include <vector>

#include "battle/board_geometry.hpp"
#include "battle/map_layout.hpp"
#include "battle/sfx_request.hpp"
#include "battle/sim_bridge.hpp"
#include "battle/tower_entity.hpp"
#include "eng/app/app.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/messages.hpp"
#include "eng/transform/transform.hpp"
#include "eng/transform/visibility.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/tower_models/tower_animation.hpp"
#include "visuals/tower_models/tower_body.hpp"
#include "visuals/tower_models/tower_model_components.hpp"
#include "visuals/tower_models/tower_visual_variant.hpp"
#include "visuals/tower_models/turret_turning.hpp"
#include "visuals/tower_models/weapon_rig.hpp"
#include "visuals/vfx/presets/tower_effects.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew {

// The rebuild puts both the old and the new stage through this: stages 3 and 5 both give 3, so
// that step keeps the model, while 1 to 2 replaces it.
std::uint32_t visual_level(std::uint32_t stage) {
    if (stage == 0)
        return 1;
    return stage < 3 ? stage : 3;
}

// The returned view points into the configuration's own string, so it must not outlive the
// configuration.
std::optional<std::string_view> chosen_branch_id(const sim::GameConfig& config, std::string_view tower_id,
                                                 std::optional<std::uint64_t> branch) {
    if (!branch)
        return std::nullopt;
    for (const sim::TowerConfig& type : config.towers) {
        if (type.id != tower_id)
            continue;
        if (*branch < type.branches.size())
            return std::string_view(type.branches[*branch].id);
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// Every weapon-rig root that belongs to `tower`.
std::vector<eng::Entity> rigs_of(eng::World& world, eng::Entity tower) {
    // Walks over every rig root in the world. Rigs still waiting in the command queue are not
    // found.
    std::vector<eng::Entity> rigs;
    world.query<eng::Entity, const TurretTop>().each([&](eng::Entity e, const TurretTop& top) {
        if (top.tower == tower)
            rigs.push_back(e);
    });
    return rigs;
}

} // namespace

void sync_tower_entities(eng::World& world) {
    const auto* battle = world.get_resource<const SimResource>();
    auto* entities = world.get_resource<SimEntities>();
    const auto* board = world.get_resource<const MapGrid>();
    if (battle == nullptr || entities == nullptr || board == nullptr || battle->config == nullptr)
        return;
    eng::Commands commands = world.commands();
    for (const sim::SimTower& tower : battle->towers) {
        if (const auto known = entities->towers.find(tower.id); known != entities->towers.end()) {
            // An upgrade, a branch or a new targeting mode changes the battle's tower in place: its
            // record follows, written only when it differs so the panel and the model see a real
            // change.
            const auto* shown = std::as_const(world).get<Tower>(known->second);
            if (shown != nullptr) {
                Tower now = tower_record(tower, *battle->config);
                if (!(*shown == now))
                    *world.get<Tower>(known->second) = std::move(now);
            }
            continue;
        }
        entities->towers[tower.id] = spawn_tower_entity(commands, tower, *battle->config, *board);
        if (auto* sfx = world.get_resource<eng::Messages<PlaySfx>>())
            sfx->send(PlaySfx{SfxKind::build});
    }
    // The ids are gathered first because erasing from the map inside the loop over it would break
    // the loop's iterator.
    std::vector<std::uint32_t> stale;
    for (const auto& [id, e] : entities->towers)
        if (battle->tower_by_id(id) == nullptr)
            stale.push_back(id);
    for (const std::uint32_t id : stale) {
        const eng::Entity e = entities->towers[id];
        entities->towers.erase(id);
        // For an entity that is already gone, only the map entry is dropped.
        if (!world.contains(e))
            continue;
        commands.despawn_recursive(e);
        for (const eng::Entity rig : rigs_of(world, e))
            commands.despawn_recursive(rig);
    }
    world.flush();
}

void rebuild_tower_models(eng::World& world) {
    const auto* library = world.get_resource<const TowerMeshLibrary>();
    if (library == nullptr)
        return;
    struct Due {
        eng::Entity entity;
        std::uint32_t old_stage;
        Tower tower;
        glm::vec3 at;
    };
    // Each due tower is copied out of the query, so the work below does not lean on references
    // into component storage while it changes the world.
    std::vector<Due> due;
    world.query<eng::Entity, const Tower, const eng::Transform, const TowerVisualLevel>().each(
        [&](eng::Entity e, const Tower& t, const eng::Transform& at, const TowerVisualLevel& shown) {
            if (shown.value != t.stage)
                due.push_back({e, shown.value, t, at.translation});
        });
    if (due.empty())
        return;
    const auto* battle = world.get_resource<const SimResource>();
    const sim::GameConfig* config = battle != nullptr ? battle->config.get() : nullptr;
    eng::Commands commands = world.commands();
    auto* vfx = world.get_resource<Vfx>();
    auto* glows = world.get_resource<GlowMaterials>();
    auto* materials = world.get_resource<eng::Assets<eng::StandardMaterial>>();
    for (const Due& d : due) {
        const std::uint32_t v = visual_level(d.tower.stage);
        // Holds the raw stage, not the visual level, and is written before the early exit below. A
        // step from 3 to 4 thus plays its effects once and is not due again next frame.
        world.get<TowerVisualLevel>(d.entity)->value = d.tower.stage;
        // A shown stage of 0 marks a tower without a model. It is handled apart because
        // visual_level gives 1 for both 0 and 1, so a new tower at stage 1 would otherwise pass as
        // unchanged.
        const bool first = d.old_stage == 0;
        if (!first) {
            // Every upgrade or branch shows its gold sparks and burst, even when the model stays.
            if (glows != nullptr && materials != nullptr) {
                const auto gold =
                    glow_material(*glows, *materials, eng::Color::srgb(1.0f, 0.8f, 0.3f, 1.0f), 4.0f);
                spawn_particle(commands, glows->particle_mesh, gold, d.at + glm::vec3(0.0f, 0.8f, 0.0f), 24,
                               3.5f, 0.07f, 0.6f);
            }
            if (vfx != nullptr)
                vfx_tower_upgraded(*vfx, d.at, tower_upgrade_lift);
            // A stage change that keeps the visual level keeps the model.
            if (visual_level(d.old_stage) == v)
                continue;
        } else {
            if (vfx != nullptr)
                vfx_tower_built(*vfx, d.at);
            commands.entity(d.entity).insert(Grow{0.0f, 0.0f, true});
        }
        // Clears only the descendants, so the tower entity and its entry in the map stay valid.
        // This has to be queued before the new body, which would otherwise be cleared with the old
        // one.
        commands.entity(d.entity).despawn_descendants();
        for (const eng::Entity rig : rigs_of(world, d.entity))
            commands.despawn_recursive(rig);
        // Set inside the callback and read right after it: a tower standing at 0.2 with a body
        // height of 1.5 gets its rig at 1.7.
        float height = 0.0f;
        commands.entity(d.entity).with_children(
            [&](eng::ChildSpawner& body) { height = build_tower_body(body, *library, d.tower.id, v); });
        const glm::vec3 rest = d.at + glm::vec3(0.0f, height, 0.0f);
        // MapTile: the rig is no child of its tower, so a new level's clearing must find it itself.
        eng::EntityCommands rig =
            commands.spawn(eng::Transform::from_translation(rest), eng::Visibility::Inherited,
                           TurretTop{d.entity}, Recoil{rest, 0.0f}, MapTile{});
        // The body grows without delay and the rig with a delay of 0.3, so on a first build the
        // weapon follows the body.
        if (first)
            rig.insert(Grow{0.0f, 0.3f, false});
        std::vector<glm::vec3> muzzles;
        rig.with_children([&](eng::ChildSpawner& parts) {
            muzzles = build_weapon_rig(parts, *library, d.tower.id, v, d.tower.branch);
        });
        // A rebuilt rig starts afresh, with the cursor at the first muzzle and every timer at
        // never_fired. A rig without muzzles still gets one timer, so the list is never empty.
        WeaponRig state;
        state.muzzles = muzzles;
        state.timers.assign(muzzles.empty() ? 1 : muzzles.size(), never_fired);
        const std::optional<std::string_view> branch =
            config != nullptr ? chosen_branch_id(*config, d.tower.id, d.tower.branch) : std::nullopt;
        state.variant = tower_visual_variant(d.tower.id, branch);
        rig.insert(std::move(state));
    }
    world.flush();
}

void add_tower_entity_sync(eng::App& app) {
    // New towers get their entity before this frame's shots look their rigs up.
    // Between shots the rigs turn toward their targets at their kind's rate.
    app.add_systems(eng::Update, ENG_SYSTEM(sync_tower_entities), ENG_SYSTEM(aim_turret_tops),
                    ENG_SYSTEM(turn_turret_tops), ENG_SYSTEM(apply_recoil))
        .chain()
        .in_set(SimVisualsSet{});
}

// The rebuild flushes before it returns, so animate_grow can already see a Grow added in the same
// frame.
void add_tower_model_refresh(eng::App& app) {
    app.add_systems(eng::Update, ENG_SYSTEM(rebuild_tower_models), ENG_SYSTEM(animate_grow)).chain();
}

} // namespace ew
