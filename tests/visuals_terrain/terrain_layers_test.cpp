// The detail textures and tints each theme lays over its ground.

#include <gtest/gtest.h>

#include "visuals/terrain/terrain_layers.hpp"

namespace {

using ew::terrain_layers_for_theme;

// The lookup is case-sensitive: "Hell" gets the default choice although "hell" is a theme. The
// empty name does too, and "verdant" is listed because its own choice equals the default.
TEST(TerrainLayers, UnknownNamesGetTheDefaultChoice) {
    for (const char* name : {"verdant", "", "Hell", "nowhere"}) {
        const ew::TerrainLayers l = terrain_layers_for_theme(name);
        EXPECT_EQ(l.ground_set, "rocky_terrain_02") << name;
        EXPECT_EQ(l.road_set, "rocky_trail") << name;
        EXPECT_EQ(l.rock_set, "rock_face_03") << name;
        EXPECT_EQ(l.tint_ground, (std::array<float, 3>{1.0f, 1.0f, 1.0f})) << name;
        EXPECT_EQ(l.tint_road, (std::array<float, 3>{1.0f, 1.0f, 1.0f})) << name;
        EXPECT_EQ(l.tint_rock, (std::array<float, 3>{0.9f, 0.88f, 0.82f})) << name;
    }
}

// Hell and volcano use the same ground and road images, so the tint is what tells their grounds
// apart. The loop then holds five other themes to one rock set and one group of scales.
TEST(TerrainLayers, ThemesShareRockAndScalesAndHellAndVolcanoDifferOnlyInTints) {
    const auto hell = terrain_layers_for_theme("hell");
    const auto volcano = terrain_layers_for_theme("volcano");
    EXPECT_EQ(hell.ground_set, "burned_ground_01");
    EXPECT_EQ(hell.ground_set, volcano.ground_set);
    EXPECT_EQ(hell.road_set, volcano.road_set);
    EXPECT_NE(hell.tint_ground, volcano.tint_ground);
    for (const char* name : {"sky", "void", "sunken", "graveyard", "canyon"}) {
        const auto l = terrain_layers_for_theme(name);
        EXPECT_EQ(l.rock_set, "rock_face_03") << name;
        EXPECT_EQ(l.scale_ground, 5.0f);
        EXPECT_EQ(l.scale_road, 3.0f);
        EXPECT_EQ(l.scale_rock, 4.0f);
    }
    EXPECT_EQ(terrain_layers_for_theme("graveyard").road_set, "cobblestone_floor_04");
    // Tints may exceed 1 and must come back unclamped; here red is raised by 1.3, more than blue
    // at 1.2.
    EXPECT_EQ(terrain_layers_for_theme("sky").tint_road, (std::array<float, 3>{1.3f, 1.25f, 1.2f}));
}

} // namespace
