// The pixels a projected box can touch: too small a rectangle cuts surfaces off, too large
// only costs time, so the cases check the exact edges and the fallbacks to the whole image.

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/render/screen_rect.hpp"

using namespace eng;

namespace {

struct RectCase {
    const char* name;
    Aabb box;
    glm::mat4 clip_from_local;
    glm::ivec2 min;
    glm::ivec2 max;
};

} // namespace

TEST(ProjectedPixelRect, CoversTheBoxOnePixelWiderAndFallsBackToTheWholeImage) {
    const glm::uvec2 size{100, 50};
    const glm::mat4 flat(1.0f); // clip space is the box's own space, w = 1
    // Edges on a whole pixel may land a float's width past it, and so one pixel further.
    const glm::mat4 eye = glm::perspective(1.0f, 2.0f, 0.1f, 100.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const RectCase cases[] = {
        {"centred", {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, flat, {24, 11}, {76, 39}},
        {"lower left corner", {{-1, -1, 0}, {-0.9f, -0.8f, 0}}, flat, {0, 0}, {7, 6}},
        {"half outside on the right", {{0.5f, -0.2f, 0}, {3, 0.2f, 0}}, flat, {74, 19}, {100, 32}},
        {"wholly outside on the right", {{2, 0, 0}, {3, 0.2f, 0}}, flat, {100, 24}, {100, 32}},
        {"far outside, no overflow", {{-1e30f, -1e30f, 0}, {1e30f, 1e30f, 0}}, flat, {0, 0}, {100, 50}},
        {"in front of the eye", {{-1, -1, -11}, {1, 1, -9}}, eye, {43, 18}, {57, 32}},
        {"reaching behind the eye", {{-1, -1, -5}, {1, 1, 1}}, eye, {0, 0}, {100, 50}},
        {"on the eye plane", {{-1, -1, 0}, {1, 1, 0}}, eye, {0, 0}, {100, 50}},
        {"not a number", {{nan, 0, 0}, {0.5f, 0.5f, 0}}, flat, {0, 0}, {100, 50}},
    };
    for (const RectCase& c : cases) {
        const PixelRect r = projected_pixel_rect(c.box, c.clip_from_local, size);
        EXPECT_EQ(r.min, c.min) << c.name;
        EXPECT_EQ(r.max, c.max) << c.name;
    }
    EXPECT_TRUE(projected_pixel_rect(cases[3].box, flat, size).empty());
}

TEST(PixelRects, UniteAndWiden) {
    const glm::uvec2 size{101, 50};
    const PixelRect a{{10, 10}, {20, 20}};
    const PixelRect b{{15, 5}, {30, 12}};
    const PixelRect none{};
    EXPECT_EQ(united(a, b).min, glm::ivec2(10, 5));
    EXPECT_EQ(united(a, b).max, glm::ivec2(30, 20));
    EXPECT_EQ(united(none, b).min, b.min);
    EXPECT_EQ(united(a, none).max, a.max);
    EXPECT_TRUE(united(none, none).empty());

    struct Case {
        PixelRect in;
        int margin, step;
        glm::ivec2 min, max;
    };
    const Case cases[] = {
        {{{11, 10}, {19, 21}}, 0, 2, {10, 10}, {20, 22}}, // out to even pixels
        {{{11, 10}, {19, 21}}, 2, 2, {8, 8}, {22, 24}},
        {{{1, 1}, {99, 49}}, 2, 2, {0, 0}, {101, 50}}, // within the image, odd width kept
        {{{3, 3}, {5, 5}}, 1, 1, {2, 2}, {6, 6}},
    };
    for (const Case& c : cases) {
        const PixelRect r = widened(c.in, c.margin, c.step, size);
        EXPECT_EQ(r.min, c.min) << c.in.min.x << " margin " << c.margin;
        EXPECT_EQ(r.max, c.max) << c.in.min.x << " margin " << c.margin;
    }
    EXPECT_TRUE(widened(none, 4, 2, size).empty());
}
