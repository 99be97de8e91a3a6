/*
 * Lets a test play the battle's part by hand. A test adds an enemy with add_enemy, hands in the
 * matching events with events(), and then calls the function it wants to check on world(). The
 * enemy has to be in the battle before its spawn event is handled, since a spawn for an unknown id
 * is skipped. Spawns also wait for with_bar_assets, which is a separate call so that a test can
 * leave it out.
 */
#pragma once
// A headless app with the asset server on a fresh folder holding the skinned fixture model as
// "rig.glb" (clips 0 and 1), the scene plugin and a battle of the basic configuration whose
// grunt wears that model; enemies are pushed into the battle by hand.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/enemy_entities.hpp"
#include "battle/placeholder_board.hpp"
#include "battle/sim_bridge.hpp"
#include "eng/app/app.hpp"
#include "eng/assets/asset_plugin.hpp"
#include "eng/diagnostics/log.hpp"
#include "eng/ecs.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/time/time.hpp"
#include "ew_sim/fixtures.hpp"
#include "gltf_fixture.hpp"
#include "state/battle_resources.hpp"
#include "state/camera_shake.hpp"
#include "state/frame_events.hpp"
#include "test_files.hpp"
#include "visuals/environment/bar_assets.hpp"

namespace ew::testing {

// Kind 0 is the grunt with move and death clips only; kind 1 is a flyer that has the optional
// rage, fall and land clips too, sharing the model's two clips between them. The parameter changes
// the grunt's model alone.
inline sim::GameConfig enemy_config(std::string model = "rig.glb") {
    sim::GameConfig c = sim::testing::basic_config();
    c.enemies[0].model = model;
    c.enemies[0].model_scale = 0.5f;
    c.enemies[0].move_anim = 0;
    c.enemies[0].death_anim = 1;
    sim::EnemyConfig flyer = sim::testing::make_enemy("bat");
    flyer.model = "rig.glb";
    flyer.model_scale = 1.0f;
    flyer.move_anim = 1;
    flyer.death_anim = 0;
    flyer.rage_anim = 1;
    flyer.fall_anim = 0;
    flyer.land_anim = 1;
    c.enemies.push_back(flyer);
    return c;
}

struct EnemyApp {
    std::filesystem::path folder = eng::test::fresh_folder() / "assets";
    eng::App app;
    std::vector<std::string> warnings;

    explicit EnemyApp(sim::GameConfig config = enemy_config()) {
        // The model is on disk before the asset plugin is given the folder.
        eng::test::write_skinned_fixture(folder / "rig.glb", eng::test::GltfForm::Binary);
        app.add_plugins(eng::CorePlugins{}, eng::AssetPlugin{folder}, eng::ScenePlugin{});
        // Every frame lasts 16,666,667 ns, 1/60 s, so timers come out the same on each run.
        app.insert_resource(eng::TimeSource::manual(eng::Duration(16'666'667)));
        app.insert_resource(sim::testing::make_sim(std::move(config)));
        app.insert_resource(FrameEvents{});
        app.insert_resource(SimEntities{});
        // The log callback holds this, so the object must stay where it was built.
        app.world().insert_resource(eng::Log{[this](eng::LogLevel level, std::string_view text) {
            if (level >= eng::LogLevel::Warn)
                warnings.emplace_back(text);
        }});
        init_enemy_resources(app);
    }
    eng::World& world() { return app.world(); }
    sim::Sim& battle() { return world().resource<SimResource>(); }
    void with_bar_assets() { setup_bar_assets(world()); }

    // A live battle enemy of a kind at a ground point.
    sim::SimEnemy& add_enemy(std::uint32_t id, std::uint64_t kind, float x, float z,
                             float max_health = 100.0f) {
        sim::SimEnemy e;
        e.id = id;
        e.enemy_type = kind;
        e.position = {x, z};
        e.health = e.max_health = max_health;
        e.speed = 1.0f;
        // Matches enemy_config, where kind 1 is the flyer; a new flying kind needs a change here
        // as well.
        e.flying = kind == 1;
        battle().enemies.push_back(e);
        return battle().enemies.back();
    }
    // Replaces the frame's events instead of adding to them; an empty list keeps earlier spawns
    // from being handed in twice.
    void events(std::vector<sim::SimEvent::Payload> payloads) {
        auto& list = world().resource<FrameEvents>().events;
        list.clear();
        for (auto& p : payloads)
            list.push_back(sim::SimEvent{std::move(p)});
    }
    // Waits for the loader and then runs a frame, three times over, so that loads started by one
    // frame are finished before the next.
    void load_frames() {
        for (int i = 0; i < 3; ++i) {
            world().resource<const eng::AssetServer>().wait_idle();
            app.update();
        }
    }
    // Looks up with find, because indexing would add an entry for an id that was never shown and
    // upset the tests that count the map.
    eng::Entity root_of(std::uint32_t id) {
        auto& shown = world().resource<SimEntities>().enemies;
        auto it = shown.find(id);
        return it == shown.end() ? eng::Entity::null() : it->second;
    }
    template <class Marker>
    std::size_t count() {
        return world().query<eng::Entity, eng::With<Marker>>().count();
    }
};

} // namespace ew::testing
