#pragma once
// The world of the effect systems' tests: a hand-made battle with the shipped tower kinds and
// one ability of each look, and an effect state that keeps every emit call.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/render/primitives.hpp"
#include "game_projectiles/shot_world.hpp"
#include "visuals/meshgen/glow_materials.hpp"
#include "visuals/vfx/vfx_state.hpp"

namespace ew::testing {

// Ability indices of the fixture's configuration.
enum FixtureAbility : std::uint64_t {
    meteor = 0,
    war_horn = 1,
    gold_rush = 2,
    time_rift = 3,
    holy_strike = 4
};

inline sim::AbilityConfig ability(const char* id, sim::AbilityEffect::Value effect) {
    sim::AbilityConfig a;
    a.id = id;
    a.effect.value = effect;
    return a;
}

// The shot tests' world with the shipped tower kinds, the fixture's abilities, the asset
// stores and the glow materials; the effect state keeps every emit call.
struct EffectsWorld : ShotWorld {
    std::vector<EmitCall> log;

    EffectsWorld() {
        auto config = std::make_shared<sim::GameConfig>();
        for (const char* id : shipped_towers) {
            sim::TowerConfig t;
            t.id = id;
            config->towers.push_back(t);
        }
        config->abilities = {ability("meteor", sim::AbilityEffect::Meteor{}),
                             ability("war_horn", sim::AbilityEffect::WarHorn{}),
                             ability("gold_rush", sim::AbilityEffect::GoldRush{}),
                             ability("time_rift", sim::AbilityEffect::TimeRift{2.5f, 3.0f}),
                             ability("holy_strike", sim::AbilityEffect::HolyStrike{})};
        battle().config = config;
        battle().grid.cell_size = 2.0f;
        vfx().emit_log = &log;
        world.insert_resource(eng::Assets<eng::Mesh>{});
        world.insert_resource(eng::Assets<eng::StandardMaterial>{});
        GlowMaterials glows;
        glows.particle_mesh = world.resource<eng::Assets<eng::Mesh>>().add(eng::uv_sphere_mesh(1.0f, 6, 4));
        world.insert_resource(std::move(glows));
    }

    sim::SimEnemy& add_sim_enemy(std::uint32_t id, sim::Vec2 at) {
        sim::SimEnemy e;
        e.id = id;
        e.position = at;
        e.health = 10.0f;
        e.max_health = 10.0f;
        battle().enemies.push_back(e);
        return battle().enemies.back();
    }
    // An enemy entity standing at `at` with a model `height` tall.
    eng::Entity add_enemy_entity(std::uint32_t id, glm::vec3 at, float height) {
        Enemy record;
        record.sim_id = id;
        record.bar_height = height;
        const eng::Entity e = world.spawn(eng::Transform::from_translation(at), record);
        entities().enemies[id] = e;
        return e;
    }
    sim::SimEnemy& add_enemy(std::uint32_t id, glm::vec3 at, float height) {
        add_enemy_entity(id, at, height);
        return add_sim_enemy(id, {at.x, at.z});
    }
    sim::SimTower& add_sim_tower(std::uint32_t id, sim::Vec2 at, std::uint64_t type = 0) {
        sim::SimTower& t = add_tower(id, type, std::nullopt, 1.0f);
        t.position = at;
        return t;
    }
};

// Whether two effects asked for the same emissions, in order.
inline void expect_same_calls(const std::vector<EmitCall>& got, const std::vector<EmitCall>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].origin, want[i].origin) << "call " << i;
        EXPECT_EQ(got[i].direction, want[i].direction) << "call " << i;
        EXPECT_EQ(got[i].spec.sprite, want[i].spec.sprite) << "call " << i;
        EXPECT_EQ(got[i].spec.count, want[i].spec.count) << "call " << i;
        EXPECT_EQ(got[i].spec.size[0], want[i].spec.size[0]) << "call " << i;
        EXPECT_EQ(got[i].spec.life[0], want[i].spec.life[0]) << "call " << i;
        EXPECT_EQ(got[i].spec.ramp.start, want[i].spec.ramp.start) << "call " << i;
    }
}

} // namespace ew::testing
