/*
 * Spawns a copy of each enemy model the level needs, then tracks the copies frame by frame until
 * none is left. A changed TerrainShape starts a round, which restarts the WarmUpHold clock. While
 * the round is active, each copy either counts as pending or is despawned. LevelLoading stays
 * active for as long as a copy is pending, and is released when the round ends.
 */
#include "battle/enemy_warm_up.hpp"

#include <algorithm>

#include "battle/enemy_entities.hpp"
#include "battle/map_layout.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/assets/assets.hpp"
#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "eng/scene/gltf_model.hpp"
#include "eng/scene/scene_components.hpp"
#include "eng/time/time.hpp"
#include "eng/transform/transform.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "state/battle_resources.hpp"
#include "state/level_loading.hpp"

namespace ew {

std::vector<std::string> level_enemy_ids(const sim::LevelConfig& level) {
    std::vector<std::string> ids;
    for (const sim::WaveConfig& wave : level.waves)
        for (const sim::WaveEnemyGroup& group : wave.groups)
            ids.push_back(group.enemy_id);
    std::sort(ids.begin(), ids.end());
    // unique only drops equal neighbours, so the sort must come first: b, a, b becomes a, b, b and
    // then a, b.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool keep_warm_up_copy(float elapsed, CopyLoad load, float dt, float& settle) {
    // Checked before the settle time, so a model that fails or never finishes loading cannot hold
    // the loading screen for good.
    if (elapsed > 10.0f || load.scene == eng::LoadState::Failed)
        return false;
    // Settle time grows only once everything is loaded; until then it stays put and the copy is
    // kept. With dt 0.25 a loaded copy reaches 0.25, 0.5, then 0.75 and is dropped on the third
    // frame.
    if (load.with_dependencies) {
        settle += dt;
        return settle <= 0.6f;
    }
    return settle <= 0.6f;
}

namespace {

void spawn_warm_up_copies(eng::World& world) {
    const auto* config = world.get_resource<const ConfigResource>();
    // With no levels nothing is spawned, and the round ends on a later frame. The check also keeps
    // size() - 1 below from wrapping around.
    if (config == nullptr || !config->config || config->config->levels.empty())
        return;
    const sim::GameConfig& game = *config->config;
    const auto* level_state = world.get_resource<const LevelState>();
    const std::size_t level =
        std::min<std::size_t>(level_state != nullptr ? level_state->level : 0, game.levels.size() - 1);
    const auto& server = world.resource<const eng::AssetServer>();
    const std::vector<std::string> ids = level_enemy_ids(game.levels[level]);
    for (std::size_t g = 0; g < ids.size(); ++g) {
        const sim::EnemyConfig* record = game.enemy(ids[g]);
        if (record == nullptr)
            continue; // a wave naming an enemy the configuration lacks is the battle's concern
        enemy_animation_graph(world.resource<EnemyAnimations>(), *record, server,
                              world.resource<eng::Assets<eng::AnimationGraph>>());
        const auto scene = server.load<eng::SceneAsset>(record->model + "#" + eng::scene_label(0));
        // The copies stand in a row half a unit apart, so the fourth id is at x = 1.5. A skipped
        // id leaves its place empty.
        eng::Transform at = eng::Transform::from_xyz(0.5f * static_cast<float>(g), -8.0f, 0.0f);
        at.scale = glm::vec3(record->model_scale);
        world.commands().spawn(eng::SceneRoot{scene}, at, WarmUp{}, MapTile{});
    }
}

} // namespace

void warm_up_enemy_models(eng::World& world) {
    auto* hold = world.get_resource<WarmUpHold>();
    if (hold == nullptr)
        return;
    // The copies are spawned through commands, so the query below may not see them yet; this flag
    // keeps the round from ending on its first frame.
    bool started = false;
    if (world.resource_changed<terrain::TerrainShape>()) {
        spawn_warm_up_copies(world);
        *hold = WarmUpHold{0.0f, true};
        started = true;
    }
    if (!hold->active)
        return;
    const auto* real = world.get_resource<const eng::RealTime>();
    const float dt = real != nullptr ? real->delta_secs() : 0.0f;
    hold->elapsed += dt;
    const float elapsed = hold->elapsed;

    const auto& server = world.resource<const eng::AssetServer>();
    bool pending = false;
    std::vector<eng::Entity> gone;
    world.query<eng::Entity, WarmUp, const eng::SceneRoot>().each([&](eng::Entity e, WarmUp& copy,
                                                                      const eng::SceneRoot& root) {
        const CopyLoad load{server.load_state(root.scene), server.is_loaded_with_dependencies(root.scene)};
        if (keep_warm_up_copy(elapsed, load, dt, copy.settle))
            pending = true;
        else
            gone.push_back(e);
    });
    // Despawning waits until the query is done, so that entities are not removed while it walks
    // over them.
    for (eng::Entity e : gone)
        eng::despawn_recursive(world, e);

    auto* loading = world.get_resource<LevelLoading>();
    if (pending || started) {
        if (loading != nullptr) {
            loading->active = true;
            // Progress is raised but never lowered here: 0.5 jumps to 0.95, while 0.98 stays.
            loading->progress = std::max(loading->progress, 0.95f);
        }
        return;
    }
    // Once inactive, later frames return early and leave LevelLoading alone until the ground
    // changes again.
    hold->active = false;
    if (loading != nullptr)
        loading->active = false;
}

} // namespace ew
