// 300 enemies of every shipped kind walking the first level's paths with their models, walk
// clips, health bars, auras and frost motes, through the whole ECS frame of the enemy systems
// (battle step, events, motion and bars, animation and skinning, variants, effects, transform
// propagation) without rendering. Prints the mean and the slowest milliseconds per frame, and
// the battle step's share.
//
//   enemy_frame_bench [frames]     (default 300)
//
// Target: under 3 ms a frame on one core.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "battle/battle_registration.hpp"
#include "battle/enemy_entities.hpp"
#include "battle/enemy_motion.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/asset_plugin.hpp"
#include "eng/assets/asset_server.hpp"
#include "eng/ecs.hpp"
#include "eng/scene/animation_player.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/time/time.hpp"
#include "save/save_data.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "state/camera_shake.hpp"
#include "state/frame_events.hpp"
#include "visuals/enemy_fx/enemy_fx_registration.hpp"
#include "visuals/environment/bar_assets.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/vfx/vfx_systems.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEnemies = 300;
double g_step_ms = 0.0;

// The battle bridge's work, without its game-state gate: one step, then the frame's events.
void step_and_collect(eng::World& world) {
    const auto start = Clock::now();
    auto& battle = world.resource<ew::SimResource>();
    battle.step(1.0f / 60.0f);
    g_step_ms += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    auto& events = world.resource<ew::FrameEvents>().events;
    events.clear();
    battle.drain_events_into(events);
}

void fill_battle(ew::sim::Sim& battle) {
    battle.lives = 1'000'000'000;
    battle.wave_countdown.reset(); // no wave joins the 300
    const std::size_t paths = std::max<std::size_t>(battle.grid.paths.size(), 1);
    // Every kind but the brood carriers, whose young would push the count past 300.
    std::vector<std::uint64_t> kinds;
    for (std::uint64_t k = 0; k < battle.config->enemies.size(); ++k)
        if (!battle.config->enemies[k].brood)
            kinds.push_back(k);
    for (int i = 0; i < kEnemies; ++i)
        battle.spawn_enemy(kinds[static_cast<std::size_t>(i) % kinds.size()], 0,
                           static_cast<std::uint64_t>(i) % paths,
                           0.5f + 0.08f * static_cast<float>(i / paths));
    for (std::size_t i = 0; i < battle.enemies.size(); ++i) {
        auto& e = battle.enemies[i];
        e.health *= 1000.0f;
        e.max_health = e.health;
        // Most show their bar; bosses stay whole, as a wounded boss calls its escort.
        if (!battle.config->enemies[e.enemy_type].boss)
            e.health *= 0.4f + 0.6f * static_cast<float>(i % 5) / 4.0f;
        if (i % 3 == 0) { // a third are slowed
            e.slow = 0.3f;
            e.slow_timer = 1e6f;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    auto config = ew::load_game_config(EW_SOURCE_DIR "/config.json");
    if (!config.ok()) {
        std::fprintf(stderr, "%s\n", config.error().c_str());
        return 1;
    }
    auto battle = ew::sim::Sim::create(config.value(), 0, 1);
    if (!battle.ok()) {
        std::fprintf(stderr, "no battle\n");
        return 1;
    }

    eng::App app;
    app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{EW_SOURCE_DIR "/assets"}, eng::ScenePlugin{});
    app.insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));
    app.insert_resource<ew::SimResource>(std::move(battle.value()));
    app.insert_resource(ew::FrameEvents{});
    app.insert_resource(ew::SimEntities{});
    app.insert_resource(ew::GameSettings{});
    eng::World& world = app.world();
    ew::setup_bar_assets(world);
    ew::init_enemy_resources(app);

    app.add_systems(eng::Update, ENG_SYSTEM(step_and_collect)).before(ew::SimVisualsSet{});
    app.add_systems(eng::Update, ENG_SYSTEM(ew::enemy_event_visuals)).in_set(ew::SimVisualsSet{});
    app.add_systems(eng::Update, ENG_SYSTEM(ew::sync_enemy_motion))
        .in_set(ew::SimVisualsSet{})
        .after(ew::enemy_event_visuals);
    ew::add_vfx_tick(app);
    ew::add_enemy_event_effects(app);
    ew::add_enemy_aura_effects(app);
    ew::add_enemy_animation_systems(app);
    ew::add_enemy_deaths(app);
    ew::add_enemy_looks(app);
    ew::add_tucked_joint_tagging(app);
    ew::add_tucked_joint_hold(app);
    ew::add_mesh_particles(app);

    fill_battle(world.resource<ew::SimResource>());
    // The models load, get their players, clips and variant materials.
    for (int i = 0; i < 60; ++i) {
        world.resource<const eng::AssetServer>().wait_idle();
        app.update();
    }
    g_step_ms = 0.0;

    double total = 0.0;
    double slowest = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        app.update();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        total += ms;
        slowest = std::max(slowest, ms);
    }
    std::size_t players = world.query<eng::Entity, eng::With<eng::AnimationPlayer>>().count();
    std::printf("enemies %zu shown %zu, animation players %zu, entities %zu\n",
                world.resource<const ew::SimResource>().enemies.size(),
                world.resource<const ew::SimEntities>().enemies.size(), players, world.entity_count());
    std::printf("mean %.3f ms/frame, slowest %.3f ms, battle step %.3f ms/frame (target: under 3 ms)\n",
                total / frames, slowest, g_step_ms / frames);
    return 0;
}
