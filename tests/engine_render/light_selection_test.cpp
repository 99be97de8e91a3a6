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
    // Camera at the origin looking down -Z over a 640 × 384 target.
    const glm::mat4 view(1.0f);
    const glm::mat4 proj = glm::perspective(0.78539816f, 640.0f / 384.0f, 0.1f, 100.0f);
    const std::vector<PlacedPointLight> lights = {
        light({0, 0, -10}, 1.0f),  // small, in the middle of the view
        light({0, 0, 5}, 2.0f),    // behind the camera
        light({0, 0, -1}, 3.0f),   // the camera stands inside its range
        light({40, 0, -10}, 1.0f), // far off to the side
    };
    const LightTiles t = build_light_tiles(lights, {0, 1, 2, 3}, view, proj, 0.1f, {640, 384});
    ASSERT_EQ(t.columns, 640u / kLightTileSize);
    ASSERT_EQ(t.rows, 384u / kLightTileSize);
    // The list of the tile holding pixel (x, y).
    auto slots = [&](std::uint32_t x, std::uint32_t y) {
        const LightList& l = t.lists[(y / kLightTileSize) * t.columns + x / kLightTileSize];
        std::vector<std::uint32_t> out;
        for (std::uint32_t i = 0; i < l.count; ++i)
            out.push_back(l.slot(i));
        return out;
    };
    EXPECT_EQ(slots(300, 160), (std::vector<std::uint32_t>{0, 2})) << "centre tile";
    EXPECT_EQ(slots(10, 10), (std::vector<std::uint32_t>{2}))
        << "corner tile only has the light around the camera";
    EXPECT_EQ(slots(630, 374), (std::vector<std::uint32_t>{2}));
}

// A light's tiles hug its outline on screen: every tile a ray through the sphere crosses lists
// it, and the tiles off its outline (where a box around it would still reach) do not.
TEST(LightSelection, TilesFollowTheOutlineOfTheLightsSphere) {
    const glm::uvec2 size(640, 384);
    const glm::mat4 proj = glm::perspective(0.78539816f, 640.0f / 384.0f, 0.1f, 100.0f);
    const glm::mat4 inv_proj = glm::inverse(proj);
    struct Case {
        glm::vec3 centre; // in view space
        float range;
        const char* what;
    };
    const Case cases[] = {{{0.0f, 0.0f, -10.0f}, 1.5f, "ahead"},
                          {{6.0f, 3.0f, -9.0f}, 2.0f, "off a diagonal"},
                          {{-2.0f, -1.0f, -4.0f}, 1.2f, "near and to the side"},
                          {{6.5f, 0.0f, -8.0f}, 2.0f, "across the right edge"}};
    for (const Case& c : cases) {
        const LightTiles t =
            build_light_tiles({light(c.centre, c.range)}, {0}, glm::mat4(1.0f), proj, 0.1f, size);
        std::uint32_t listed = 0, needed = 0;
        for (std::uint32_t ty = 0; ty < t.rows; ++ty)
            for (std::uint32_t tx = 0; tx < t.columns; ++tx) {
                // Does a ray through any of a grid of points over the tile meet the sphere?
                bool crossed = false;
                const float step = static_cast<float>(kLightTileSize) / 8.0f;
                for (int sy = 0; sy <= 8 && !crossed; ++sy)
                    for (int sx = 0; sx <= 8 && !crossed; ++sx) {
                        const glm::vec2 px(
                            static_cast<float>(tx * kLightTileSize) + step * static_cast<float>(sx),
                            static_cast<float>(ty * kLightTileSize) + step * static_cast<float>(sy));
                        const glm::vec2 ndc = px / glm::vec2(size) * 2.0f - 1.0f;
                        const glm::vec4 far = inv_proj * glm::vec4(ndc, 1.0f, 1.0f);
                        const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w);
                        const float along = glm::dot(dir, c.centre);
                        crossed = glm::dot(c.centre, c.centre) - along * along <= c.range * c.range;
                    }
                const bool lists = t.lists[ty * t.columns + tx].count == 1;
                EXPECT_TRUE(lists || !crossed)
                    << c.what << ": tile " << tx << ", " << ty << " is lit but not listed";
                listed += lists ? 1u : 0u;
                needed += crossed ? 1u : 0u;
            }
        EXPECT_GT(needed, 0u) << c.what;
        // The outline's own tiles and the corners of the square of tiles around it at most.
        EXPECT_LE(listed, needed + needed / 2) << c.what;
    }
}

TEST(LightSelection, TilesAtTheCornersOfALightsOutlineAreLeftOut) {
    // A light seen large and straight ahead: its outline is a disc, and of the square of tiles
    // around it those in the corners, which the disc misses, stay unlisted.
    const glm::uvec2 size(640, 384);
    const glm::mat4 proj = glm::perspective(0.78539816f, 640.0f / 384.0f, 0.1f, 100.0f);
    const LightTiles t =
        build_light_tiles({light({0.0f, 0.0f, -8.0f}, 3.0f)}, {0}, glm::mat4(1.0f), proj, 0.1f, size);
    std::uint32_t listed = 0, columns_hit = 0, rows_hit = 0;
    for (std::uint32_t ty = 0; ty < t.rows; ++ty) {
        std::uint32_t in_row = 0;
        for (std::uint32_t tx = 0; tx < t.columns; ++tx)
            in_row += t.lists[ty * t.columns + tx].count;
        listed += in_row;
        rows_hit += in_row > 0 ? 1u : 0u;
    }
    for (std::uint32_t tx = 0; tx < t.columns; ++tx) {
        std::uint32_t in_column = 0;
        for (std::uint32_t ty = 0; ty < t.rows; ++ty)
            in_column += t.lists[ty * t.columns + tx].count;
        columns_hit += in_column > 0 ? 1u : 0u;
    }
    ASSERT_GT(rows_hit, 4u);
    EXPECT_LE(listed + 8, rows_hit * columns_hit) << "two or more tiles left out at each corner";
}

TEST(LightSelection, TileListsAreCappedAndPackEverySlot) {
    std::vector<PlacedPointLight> lights;
    std::vector<std::uint32_t> chosen;
    for (std::uint32_t i = 0; i < 32; ++i) {
        lights.push_back(light({0, 0, 0}, 5.0f));
        chosen.push_back(i);
    }
    const glm::mat4 proj = glm::perspective(0.78539816f, 1.0f, 0.1f, 100.0f);
    const glm::uvec2 one_tile(kLightTileSize);
    const LightTiles t = build_light_tiles(lights, chosen, glm::mat4(1.0f), proj, 0.1f, one_tile);
    ASSERT_EQ(t.lists.size(), 1u);
    ASSERT_EQ(t.lists[0].count, kMaxLightsPerTile);
    for (std::uint32_t i = 0; i < kMaxLightsPerTile; ++i)
        EXPECT_EQ(t.lists[0].slot(i), i);
    EXPECT_TRUE(build_light_tiles(lights, chosen, glm::mat4(1.0f), proj, 0.1f, {0, 0}).lists.empty());
}
