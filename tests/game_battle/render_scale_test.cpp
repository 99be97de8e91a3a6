// The size of the scene image for a window and a render-scale setting.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/render_scale.hpp"

namespace {

TEST(RenderScale, ImageSizeForWindowAndSetting) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        glm::uvec2 window;
        float scale_factor;
        float setting;
        glm::uvec2 image;
    };
    // Automatic means 0.7 from a scale factor of 1.75 upwards and 1 below it: 3840 * 0.7 = 2688.
    // An explicit setting ignores the scale factor: 1001 * 0.5 = 500.5 becomes 501. Infinity is
    // tested at scale factor 2 because there the default, 2688 wide, differs from what holding it
    // to 1 would give, 3840.
    const Case cases[] = {
        {"automatic at scale factor 1", {1920, 1080}, 1.0f, 0.0f, {1920, 1080}},
        {"automatic on a dense display", {3840, 2160}, 2.0f, 0.0f, {2688, 1512}},
        {"automatic at exactly 1.75", {1000, 500}, 1.75f, 0.0f, {700, 350}},
        {"automatic just below 1.75", {1000, 500}, 1.7499f, 0.0f, {1000, 500}},
        {"a negative setting is automatic", {1000, 500}, 2.0f, -1.0f, {700, 350}},
        {"halves go away from zero", {1001, 601}, 1.0f, 0.5f, {501, 301}},
        {"the settings' middle step", {1920, 1080}, 1.0f, 0.85f, {1632, 918}},
        // A damaged save: explicit values are held to what the settings offer, and a value that
        // is no number at all counts as the default.
        {"50 is held to 1", {1920, 1080}, 1.0f, 50.0f, {1920, 1080}},
        {"1e30 is held to 1", {1920, 1080}, 1.0f, 1e30f, {1920, 1080}},
        {"0.0001 is held to 0.5", {640, 360}, 1.0f, 0.0001f, {320, 180}},
        {"infinity is the default", {3840, 2160}, 2.0f, inf, {2688, 1512}},
        {"not a number is the default", {1920, 1080}, 1.0f, nan, {1920, 1080}},
    };
    for (const Case& c : cases) {
        // Two steps: the setting and scale factor become one scale, which then applies to both
        // sides of the window.
        const float s = ew::render_scale_for(c.setting, c.scale_factor);
        EXPECT_EQ(ew::scene_image_size(c.window, s), c.image) << c.name;
    }
}

TEST(RenderScale, EachSideIsAtLeastOneAndSaturates) {
    struct Case {
        const char* name;
        std::uint32_t physical;
        float scale;
        std::uint32_t side;
    };
    // scaled_side is called directly, so scales outside the settings' range reach it. 3 * 0.0001
    // rounds to 0 and is raised to 1, as an image needs at least one pixel per side. The upper
    // limit must apply before the conversion, since an out-of-range float to integer conversion is
    // undefined. 2.5 tells the rounding rules apart: rounding halves to even would give 2.
    const Case cases[] = {
        {"a tiny scale on a small window", 3, 0.0001f, 1},
        {"nothing times anything", 0, 1.0f, 1},
        {"a negative product", 100, -2.0f, 1},
        {"far past the 32-bit range", 4000000000u, 1e30f, 4294967295u},
        {"1.5 rounds up", 3, 0.5f, 2},
        {"2.5 rounds up too", 5, 0.5f, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ew::scaled_side(c.physical, c.scale), c.side) << c.name;
}

} // namespace
