/*
 * Checks that a resolution in physical pixels becomes the logical window size the engine takes,
 * with the scale override passed on and vsync off for a benchmark run.
 */
#include "shell/window_settings.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PrimaryWindow, KeepsThePhysicalSizeWhateverTheScale) {
    struct Case {
        ew::WindowResolution resolution;
        bool bench;
        std::uint32_t width, height; // logical, as the engine takes them
        std::optional<float> scale;
        eng::PresentMode present;
    };
    // Logical size is physical size over scale, rounded to nearest: 1000 / 1.5 = 666.7 gives 667
    // and 700 / 1.5 = 466.7 gives 467. A zero size is raised to 1 x 1, and without an override the
    // size passes through unchanged.
    const Case cases[] = {
        {{}, false, 1280, 720, std::nullopt, eng::PresentMode::AutoVsync},
        {{1920, 1080, 1.0f, 1.0f}, false, 1920, 1080, 1.0f, eng::PresentMode::AutoVsync},
        {{1920, 1080, 2.0f, 1.0f}, false, 960, 540, 2.0f, eng::PresentMode::AutoVsync},
        {{1000, 700, 1.5f, 1.0f}, true, 667, 467, 1.5f, eng::PresentMode::AutoNoVsync},
        {{0, 0, 1.0f, 1.0f}, false, 1, 1, 1.0f, eng::PresentMode::AutoVsync},
    };
    for (const Case& c : cases) {
        const eng::WindowSettings s = ew::primary_window_settings(c.resolution, c.bench);
        EXPECT_EQ(s.title, "Morvane");
        EXPECT_EQ(s.width, c.width) << c.resolution.physical_width;
        EXPECT_EQ(s.height, c.height) << c.resolution.physical_height;
        EXPECT_EQ(s.scale_factor_override, c.scale);
        EXPECT_EQ(s.present_mode, c.present);
        EXPECT_EQ(s.mode, eng::WindowMode::Windowed);
    }
}

} // namespace
