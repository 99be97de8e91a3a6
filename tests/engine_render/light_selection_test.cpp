// Choosing the point lights of a frame and which meshes they reach.

#include <gtest/gtest.h>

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

TEST(LightSelection, MaskMarksLightsWhoseRangeTouchesTheBounds) {
    const std::vector<PlacedPointLight> lights = {light({0, 0, 0}, 2.0f), light({10, 0, 0}, 2.0f),
                                                  light({4, 0, 0}, 2.0f)};
    const std::vector<std::uint32_t> chosen = {2, 0, 1}; // slot order
    struct Case {
        Sphere bounds;
        std::uint32_t mask;
    };
    const Case cases[] = {
        {{{0, 0, 0}, 0.5f}, 0b010},
        {{{2, 0, 0}, 0.5f}, 0b011}, // reaches both neighbours exactly at their range plus radius
        {{{7, 0, 0}, 1.5f}, 0b101},
        {{{50, 0, 0}, 1.0f}, 0b000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(light_mask(lights, chosen, c.bounds), c.mask) << c.bounds.center.x;
}
