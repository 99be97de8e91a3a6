// Projection between world points and viewport positions.

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/render/camera.hpp"

using namespace eng;

namespace {

CameraView camera_at(glm::vec3 eye, glm::vec3 target) {
    CameraView v;
    // lookAt gives the view-from-world matrix, so its inverse is the placement the view stores. Up
    // is fixed at +y: looking straight up or down would make the cross product inside lookAt zero
    // and fill the matrix with NaN.
    v.world_from_view = glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0)));
    return v;
}

} // namespace

TEST(CameraMath, WorldToViewport) {
    const CameraView v = camera_at({0, 0, 5}, {0, 0, 0});
    const glm::vec2 size(1280, 720);
    const auto centre = world_to_viewport(v, size, {0, 0, 0});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre->y, 360.0f, 1e-3f);
    // Up in the world is up on screen (smaller y); tan(22.5°) × 5 reaches the top edge.
    const auto top = world_to_viewport(v, size, {0, 5.0f * 0.41421357f, 0});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->y, 0.0f, 1e-2f);
    // The eye is at z = 5 looking down -z, so z = 6 lies 1 unit behind it and z = -2000 lies 2005
    // units ahead.
    EXPECT_FALSE(world_to_viewport(v, size, {0, 0, 6})) << "behind the camera";
    EXPECT_FALSE(world_to_viewport(v, size, {0, 0, -2000})) << "beyond the far plane";
    EXPECT_FALSE(world_to_viewport(v, {0, 0}, {0, 0, 0})) << "empty viewport";
}

TEST(CameraMath, ViewportRayHitsTheProjectedPoint) {
    const CameraView v = camera_at({3, 8, 6}, {0, 0, 0});
    const glm::vec2 size(800, 600);
    for (const glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(2, 0, -1), glm::vec3(-4, 1, 3)}) {
        const auto screen = world_to_viewport(v, size, p);
        ASSERT_TRUE(screen);
        const auto ray = viewport_to_world(v, size, *screen);
        ASSERT_TRUE(ray);
        EXPECT_NEAR(glm::length(ray->direction), 1.0f, 1e-5f);
        // Distance from p to the ray line.
        const glm::vec3 to_p = p - ray->origin;
        // Taking away the part of to_p along the ray leaves the perpendicular part. This holds
        // only for a direction of length one, hence the check above.
        const glm::vec3 off = to_p - ray->direction * glm::dot(to_p, ray->direction);
        EXPECT_LT(glm::length(off), 1e-3f);
        // The distance to the line would also be zero for a ray pointing the wrong way; a positive
        // dot product puts p ahead of the origin.
        EXPECT_GT(glm::dot(to_p, ray->direction), 0.0f);
    }
    EXPECT_FALSE(viewport_to_world(v, {0, 600}, {1, 1}));
}
