// Choosing the point lights of a frame and which meshes they reach.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "eng/render/light_selection.hpp"

using namespace eng;

namespace {

PlacedPointLight light(glm::vec3 p, float range = 4.0f, float intensity = 1000.0f) {
    PlacedPointLight l;
    l.position = p;
    l.light.range = range;
    l.light.intensity = intensity;
    return l;
}

} // namespace

TEST(LightSelection, NearestFirstCappedAndSkippingDarkLights) {
    std::vector<PlacedPointLight> lights;
    for (int i = 0; i < 40; ++i)
        lights.push_back(light({static_cast<float>(40 - i), 0, 0}));
    lights.push_back(light({0.5f, 0, 0}, 4.0f, 0.0f)); // no intensity
    lights.push_back(light({0.5f, 0, 0}, 0.0f));       // no range
    const auto chosen = select_point_lights(lights, {0, 0, 0}, 16);
    ASSERT_EQ(chosen.size(), 16u);
    EXPECT_EQ(chosen.front(), 39u); // at x = 1
    EXPECT_EQ(chosen.back(), 24u);  // at x = 16
    EXPECT_TRUE(select_point_lights(lights, {0, 0, 0}, 0).empty());
}

TEST(LightSelection, EqualDistancesKeepTheLowerIndex) {
    const std::vector<PlacedPointLight> lights = {light({1, 0, 0}), light({-1, 0, 0}), light({0, 1, 0})};
    EXPECT_EQ(select_point_lights(lights, {0, 0, 0}, 2), (std::vector<std::uint32_t>{0, 1}));
}

TEST(LightSelection, TilesListTheLightsThatMayCoverThem) {
    // Camera at the origin looking down -Z over a 640 × 384 target: 10 × 6 tiles.
    const glm::mat4 view(1.0f);
    const glm::mat4 proj = glm::perspective(0.78539816f, 640.0f / 384.0f, 0.1f, 100.0f);
    const std::vector<PlacedPointLight> lights = {
        light({0, 0, -10}, 1.0f),  // small, in the middle of the view
        light({0, 0, 5}, 2.0f),    // behind the camera
        light({0, 0, -1}, 3.0f),   // the camera stands inside its range
        light({40, 0, -10}, 1.0f), // far off to the side
    };
    const LightTiles t = build_light_tiles(lights, {0, 1, 2, 3}, view, proj, 0.1f, {640, 384});
    ASSERT_EQ(t.columns, 10u);
    ASSERT_EQ(t.rows, 6u);
    auto slots = [&](std::uint32_t x, std::uint32_t y) {
        const LightList& l = t.lists[y * t.columns + x];
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < l.count; ++i)
            out.push_back(l.slot(i));
        return out;
    };
    EXPECT_EQ(slots(4, 2), (std::vector<std::uint32_t>{0, 2})) << "centre tile";
    EXPECT_EQ(slots(0, 0), (std::vector<std::uint32_t>{2}))
        << "corner tile only has the light around the camera";
    EXPECT_EQ(slots(9, 5), (std::vector<std::uint32_t>{2}));
}

TEST(LightSelection, TileListsAreCappedAndPackEverySlot) {
    std::vector<PlacedPointLight> lights;
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < 32; ++i) {
        lights.push_back(light({0, 0, 0}, 5.0f));
        chosen.push_back(i);
    }
    const glm::mat4 proj = glm::perspective(0.78539816f, 1.0f, 0.1f, 100.0f);
    const LightTiles t = build_light_tiles(lights, chosen, glm::mat4(1.0f), proj, 0.1f, {64, 64});
    ASSERT_EQ(t.lists.size(), 1u);
    ASSERT_EQ(t.lists[0].count, kMaxLightsPerTile);
    for (std::uint32_t i = 0; i < kMaxLightsPerTile; ++i)
        EXPECT_EQ(t.lists[0].slot(i), i);
    EXPECT_TRUE(build_light_tiles(lights, chosen, glm::mat4(1.0f), proj, 0.1f, {0, 0}).lists.empty());
}
