/*
 * Checks how the paths of a map become gate and keep positions, and how the direction at each end
 * becomes a rotation. Small grids go through collect_path_ends, and the resulting directions are
 * then fed to the two yaw functions. A gate faces along its path, while a keep faces back against
 * it.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "visuals/landmarks/path_ends.hpp"

namespace ew::visuals::landmarks {
namespace {

MapGrid grid_of(std::vector<std::vector<glm::vec3>> paths) {
    MapGrid grid;
    grid.paths = std::move(paths);
    return grid;
}

TEST(PathEnds, StartsCloserThanOneShareAGate) {
    struct Case {
        glm::vec3 second_start;
        std::size_t gates;
    };
    const Case cases[] = {
        {{0.6f, 0.3f, 0.8f}, 2}, // exactly 1.0 apart
        {{0.5f, 0.3f, 0.5f}, 1}, // 0.707 apart
    };
    for (const Case& c : cases) {
        // Merging keeps the first path's start, so its +Z heading must survive whatever the second
        // path does. The ends are compared separately and stay two.
        const PathEnds ends = collect_path_ends(grid_of({
            {{0.0f, 0.3f, 0.0f}, {0.0f, 0.3f, 2.0f}, {4.0f, 0.3f, 2.0f}},
            {c.second_start, {3.0f, 0.3f, 0.8f}, {8.0f, 0.3f, 9.0f}},
        }));
        ASSERT_EQ(ends.starts.size(), c.gates);
        EXPECT_EQ(ends.starts[0].direction, glm::vec3(0.0f, 0.0f, 1.0f)); // the first path's
        EXPECT_EQ(ends.ends.size(), 2u);
    }
}

TEST(PathEnds, ShortAndDegeneratePaths) {
    const PathEnds ends = collect_path_ends(grid_of({
        {{5.0f, 0.3f, 5.0f}},                                          // one point: nothing
        {{0.0f, 0.3f, 0.0f}, {0.0f, 0.3f, 0.0f}, {-3.0f, 0.3f, 0.0f}}, // first two coincide
    }));
    ASSERT_EQ(ends.starts.size(), 1u);
    // Coinciding points give a zero direction rather than a failed normalisation. The end uses the
    // last two points, 0 to -3 in x, and is not affected.
    EXPECT_EQ(ends.starts[0].direction, glm::vec3(0.0f));
    EXPECT_EQ(gate_yaw(ends.starts[0]), 0.0f); // faces +Z
    ASSERT_EQ(ends.ends.size(), 1u);
    EXPECT_EQ(ends.ends[0].direction, glm::vec3(-1.0f, 0.0f, 0.0f));
    // A path arriving toward -X turns the keep's gate side to +X.
    EXPECT_FLOAT_EQ(keep_yaw(ends.ends[0]), std::numbers::pi_v<float> / 2.0f);
    EXPECT_TRUE(collect_path_ends(MapGrid{}).starts.empty());
}

TEST(PathEnds, YawTurnsLocalFrontOntoTheDirection) {
    // The directions are unit length (0.36 + 0.64 = 1 for the slanted one), as the rotated front
    // is.
    for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0.6f, 0, 0.8f)}) {
        const glm::vec3 front = yaw_rotation(gate_yaw({{}, d})) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(front.x, d.x, 1e-6f);
        EXPECT_NEAR(front.z, d.z, 1e-6f);
        const glm::vec3 keep_front = yaw_rotation(keep_yaw({{}, d})) * glm::vec3(0, 0, 1);
        EXPECT_NEAR(keep_front.x, -d.x, 1e-6f);
        EXPECT_NEAR(keep_front.z, -d.z, 1e-6f);
    }
    // Effect centres stand 1.05 and 1.2 above a 0.18 ground.
    EXPECT_FLOAT_EQ(gate_fx_height + 0.18f, 1.23f);
    EXPECT_FLOAT_EQ(keep_fx_local_centre.y + 0.18f, 1.38f);
}

} // namespace
} // namespace ew::visuals::landmarks
