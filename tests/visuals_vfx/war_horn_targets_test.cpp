/*
 * Checks that war_horn_targets gives towers a ground point and a point above their model top,
 * keeps the order of the tower list, and leaves out those whose lookup finds no top.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "visuals/vfx/presets/war_horn_targets.hpp"

namespace ew {
namespace {

sim::SimTower horn_tower(std::uint32_t id, float x, float z, float disabled = 0.0f) {
    sim::SimTower t;
    t.id = id;
    // The second simulation coordinate becomes z in the world; height comes from elsewhere.
    t.position = sim::Vec2{x, z};
    t.disabled_timer = disabled;
    return t;
}

TEST(WarHornTargets, EveryTowerWithATopInSimulationOrder) {
    const std::vector<sim::SimTower> towers = {horn_tower(7, 1.0f, 2.0f), horn_tower(3, -4.0f, 0.5f, 2.0f),
                                               horn_tower(9, 0.0f, 0.0f)};
    // The map sorts by id, 3 before 7, while the tower list has 7 first, so results in lookup
    // order would fail.
    const std::map<std::uint32_t, glm::vec3> tops = {{3, glm::vec3(-4.0f, 1.9f, 0.5f)},
                                                     {7, glm::vec3(1.0f, 2.1f, 2.0f)}};
    const auto targets = war_horn_targets(towers, [&](std::uint32_t id) -> std::optional<glm::vec3> {
        const auto it = tops.find(id);
        return it == tops.end() ? std::nullopt : std::optional(it->second);
    });
    // The disabled tower (3) still hears the horn; the one without a model top (9) is left out.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].tower, 7u);
    EXPECT_EQ(targets[0].ground, glm::vec3(1.0f, 0.18f, 2.0f));
    // The upper point is 0.3 above the model top, here 2.4.
    EXPECT_EQ(targets[0].upper, glm::vec3(1.0f, 2.1f + 0.3f, 2.0f));
    EXPECT_EQ(targets[1].tower, 3u);
    EXPECT_EQ(targets[1].ground, glm::vec3(-4.0f, 0.18f, 0.5f));
}

} // namespace
} // namespace ew
