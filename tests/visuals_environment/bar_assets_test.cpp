// The shared health-bar assets and their colour-blind fills.

#include <gtest/gtest.h>

#include "eng/app/app.hpp"
#include "eng/assets/assets.hpp"
#include "save/save_data.hpp"
#include "visuals/environment/bar_assets.hpp"
#include "visuals/meshgen/glow_materials.hpp"

namespace {

// Runs the bar setup and recolour systems in a small app and checks the meshes, materials and fill
// colours they leave in the asset stores. The constructor inserts the settings before its single
// update, so setup and the first recolour pass have both run by the time a test reads anything.
// Tests then edit GameSettings in place, update again and look the colours up through the handles
// kept in GlowMaterials.
struct BarApp {
    eng::App app;
    explicit BarApp(bool color_blind) {
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        ew::GameSettings settings;
        settings.color_blind = color_blind;
        app.insert_resource(settings);
        app.add_systems(eng::Startup, ENG_SYSTEM(ew::setup_bar_assets));
        app.add_systems(eng::Update, ENG_SYSTEM(ew::recolor_bar_fills));
        app.update();
    }
    eng::World& world() { return app.world(); }
    // Follows the handle in GlowMaterials to the stored material, so it sees what the last update
    // wrote. The lookup is dereferenced unchecked: `i` must be a valid fill index and its material
    // must still be in the store.
    eng::Color fill(std::size_t i) {
        const auto& glows = world().resource<const ew::GlowMaterials>();
        return world()
            .resource<const eng::Assets<eng::StandardMaterial>>()
            .get(glows.fill_materials[i])
            ->base_color;
    }
};

TEST(BarAssets, QuadsAndMaterialsHaveTheirSizes) {
    BarApp a(false);
    const auto& glows = a.world().resource<const ew::GlowMaterials>();
    const auto& meshes = a.world().resource<const eng::Assets<eng::Mesh>>();
    // Sizes are measured as max minus min of the vertex bounds, so these checks hold wherever the
    // quad's origin lies. The back is 0.08 wider and 0.07 taller than the fill.
    const eng::Aabb back = eng::compute_aabb(*meshes.get(glows.bar_back_mesh));
    EXPECT_FLOAT_EQ(back.max.x - back.min.x, 1.1f);
    EXPECT_FLOAT_EQ(back.max.y - back.min.y, 0.17f);
    const eng::Aabb fill = eng::compute_aabb(*meshes.get(glows.bar_fill_mesh));
    EXPECT_FLOAT_EQ(fill.max.x - fill.min.x, 1.02f);
    EXPECT_FLOAT_EQ(fill.max.y - fill.min.y, 0.1f);
    EXPECT_EQ(meshes.get(glows.bar_fill_mesh)->normals[0], glm::vec3(0, 0, 1));
    const auto& materials = a.world().resource<const eng::Assets<eng::StandardMaterial>>();
    const eng::StandardMaterial* back_material = materials.get(glows.bar_back_material);
    EXPECT_EQ(back_material->alpha_mode, eng::AlphaMode::Blend);
    EXPECT_FLOAT_EQ(back_material->base_color.a, 0.85f);
    const eng::StandardMaterial* green = materials.get(glows.fill_materials[0]);
    EXPECT_TRUE(green->unlit);
    // Checked as a ratio to the base colour, so changing the palette does not break it, while
    // changing the glow strength does.
    EXPECT_FLOAT_EQ(green->emissive.g, green->base_color.g * 1.5f);
    EXPECT_TRUE(glows.cache.empty());
}

TEST(BarAssets, TheFirstFrameAppliesTheSavedColourBlindSetting) {
    BarApp a(true);
    // The expected colours come from the palette function itself, so this test covers only that
    // the setting is applied; the literal colours are pinned in the next test.
    const auto wanted = ew::bar_fill_colours(true);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(a.fill(i), wanted[i]) << i;
}

TEST(BarAssets, SwitchingColourBlindModeRecoloursTheFillsBothWays) {
    BarApp a(false);
    a.world().resource<ew::GameSettings>().color_blind = true;
    a.app.update();
    EXPECT_EQ(a.fill(0), eng::Color::srgb(0.3f, 0.62f, 1.0f));
    EXPECT_EQ(a.fill(1), eng::Color::srgb(0.95f, 0.9f, 0.25f));
    EXPECT_EQ(a.fill(2), eng::Color::srgb(0.95f, 0.45f, 0.0f));
    // Going back must restore the first palette exactly, which a recolour that worked in one
    // direction only would miss.
    a.world().resource<ew::GameSettings>().color_blind = false;
    a.app.update();
    EXPECT_EQ(a.fill(0), eng::Color::srgb(0.35f, 0.9f, 0.3f));
    EXPECT_EQ(a.fill(1), eng::Color::srgb(0.98f, 0.78f, 0.2f));
    EXPECT_EQ(a.fill(2), eng::Color::srgb(0.95f, 0.25f, 0.2f));
}

TEST(BarAssets, AnUnrelatedSettingRewritesNothing) {
    BarApp a(false);
    // The events left over from setup are drained first, so that whatever is queued at the end can
    // only come from the second update.
    auto& materials = a.world().resource<eng::Assets<eng::StandardMaterial>>();
    (void)materials.take_events();
    // This writes to the settings but leaves color_blind as it was: recolouring has to follow the
    // flag's value, not the mere fact that the settings were touched.
    a.world().resource<ew::GameSettings>().music_volume = 0.1f;
    a.app.update();
    EXPECT_TRUE(a.world().resource<eng::Assets<eng::StandardMaterial>>().take_events().empty());
}

} // namespace
