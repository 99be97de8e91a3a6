// The glowing landmark surfaces: their emissive products scale all four lanes of the colour.

#include <gtest/gtest.h>

#include "visuals/landmarks/landmark_materials.hpp"

namespace ew::visuals::landmarks {
namespace {

// Vein stone and portal runes share one violet, about (0.477, 0.0835, 1, 1), multiplied by 2.2 and
// 3.0: red gives 0.477 * 2.2 = 1.0494, and alpha grows to 2.2 and 3.0 along with it. Window glow
// keeps an alpha of 1.
TEST(LandmarkMaterials, VioletGlowsAndTheirSurfaces) {
    struct Case {
        const char* name;
        eng::StandardMaterial m;
        glm::vec4 emissive;
    };
    const eng::Handle<eng::Image> image{};
    const Case cases[] = {
        {"vein stone", vein_stone_material(image), {1.0494f, 0.18378f, 2.2f, 2.2f}},
        {"portal runes", portal_runes_material(image), {1.431f, 0.25061f, 3.0f, 3.0f}},
        {"window glow", window_glow_material(), {9.0f, 4.6f, 1.4f, 1.0f}},
    };
    for (const Case& c : cases) {
        // The expected products are rounded to a few digits, so each lane is compared within 1e-4.
        EXPECT_NEAR(c.m.emissive.r, c.emissive.r, 1e-4f) << c.name;
        EXPECT_NEAR(c.m.emissive.g, c.emissive.g, 1e-4f) << c.name;
        EXPECT_NEAR(c.m.emissive.b, c.emissive.b, 1e-4f) << c.name;
        EXPECT_NEAR(c.m.emissive.a, c.emissive.a, 1e-4f) << c.name;
    }
    // These read the table by index, so vein stone must stay first and portal runes second.
    EXPECT_TRUE(cases[0].m.emissive_texture.has_value());
    EXPECT_TRUE(cases[1].m.base_color_texture.has_value());

    const eng::StandardMaterial portal = portal_void_material();
    EXPECT_EQ(portal.alpha_mode, eng::AlphaMode::Blend);
    EXPECT_FLOAT_EQ(portal.base_color.a, 0.8f);
    EXPECT_TRUE(portal.unlit);
    EXPECT_EQ(portal.cull_mode, eng::FaceCull::None);
    EXPECT_EQ(portal_ring_material().base_color, eng::Color::linear(3.0f, 1.1f, 6.5f, 1.0f));
}

} // namespace
} // namespace ew::visuals::landmarks
