/*
 * Runs the effect systems inside a small app without a renderer and reads back the glow and smoke
 * meshes they fill. EffectApp wires the app, filler systems push one decal and one beam in each
 * update, and a test then counts vertices, four to a flat quad. The counts show whether an effect
 * was drawn in its own frame, dropped afterwards, or laid over level ground. The last test needs
 * no app and compares the settings of the two layer materials.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "eng/app/app.hpp"
#include "eng/app/schedule_label.hpp"
#include "save/save_data.hpp"
#include "visuals/vfx/sprite_batch.hpp"
#include "visuals/vfx/vfx_systems.hpp"

namespace ew {
namespace {

// Systems that push one-frame effects from the frame's ordinary schedules, registered before and
// after the effect systems so the scheduler cannot hide an ordering fault.
void push_decal_in_pre_update(eng::ResMut<Vfx> vfx) {
    vfx->push_decal(glm::vec3(0.0f, 2.0f, 0.0f), 0, 1.0f, glm::vec4(1.0f), 0.0f);
}
void push_beam_in_update(eng::ResMut<Vfx> vfx) {
    vfx->beams.push_back(
        VfxBeam{glm::vec4(2.0f, 1.0f, 0.5f, 1.0f), glm::vec3(0.0f), glm::vec3(1.0f, 0, 0), 0.2f});
}

struct EffectApp {
    eng::App app;
    explicit EffectApp(bool fillers_first) {
        app.add_plugins(eng::CorePlugins{});
        app.init_resource<eng::Assets<eng::Image>>();
        app.init_resource<eng::Assets<eng::Mesh>>();
        app.init_resource<eng::Assets<eng::StandardMaterial>>();
        // Only CorePlugins is added, so the asset stores and settings are put in by hand.
        app.insert_resource(GameSettings{});
        if (fillers_first)
            add_fillers();
        add_vfx_asset_setup(app);
        add_vfx_tick(app);
        add_vfx_frame_systems(app);
        if (!fillers_first)
            add_fillers();
        // Both the global and the local transform are given the same pose, so the camera's place
        // does not hang on one being worked out from the other.
        app.world().spawn(eng::Camera3d{},
                          eng::GlobalTransform{glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10))},
                          eng::Transform::from_xyz(0, 0, 10));
    }
    void add_fillers() {
        app.add_systems(eng::PreUpdate, ENG_SYSTEM(push_decal_in_pre_update));
        app.add_systems(eng::Update, ENG_SYSTEM(push_beam_in_update));
    }
    // The result of get is dereferenced unchecked, so the mesh must already exist; the tests call
    // this only after an update.
    const eng::Mesh& mesh(bool glow) {
        const VfxAssets& a = app.world().resource<const VfxAssets>();
        return *app.world().resource<const eng::Assets<eng::Mesh>>().get(glow ? a.glow_mesh : a.smoke_mesh);
    }
};

TEST(EffectFrameOrder, EveryOneFrameEffectIsDrawnInItsFrameAndOnlyThen) {
    for (const bool fillers_first : {true, false}) {
        EffectApp e(fillers_first);
        // A leftover would show from the second frame on, as 16 vertices instead of 8.
        for (int frame = 0; frame < 3; ++frame) {
            e.app.update();
            // One decal quad and one beam quad, never the previous frame's as well.
            EXPECT_EQ(e.mesh(true).positions.size(), 8u)
                << "frame " << frame << " fillers first " << fillers_first;
            EXPECT_EQ(e.app.world().resource<const Vfx>().beams.size(), 1u);
        }
        // Neither filler reaches the smoke layer, so its mesh must still hold the placeholder's
        // indices.
        EXPECT_EQ(e.mesh(false).indices, placeholder_effect_mesh().indices);
    }
}

TEST(EffectFrameOrder, NoSingleCameraKeepsLastFramesGeometry) {
    EffectApp e(true);
    e.app.update();
    e.app.world().spawn(eng::Camera3d{}, eng::GlobalTransform{}, eng::Transform{});
    e.app.update();
    // Eight vertices rule out both a mesh reset to the three-vertex placeholder and one holding
    // two frames' quads, which would have 16.
    EXPECT_EQ(e.mesh(true).positions.size(), 8u);
}

// Differs from the other decal only in height and schedule, so height decides which of the two
// follows the ground.
void push_ground_decal(eng::ResMut<Vfx> vfx) {
    vfx->push_decal(glm::vec3(0.0f, 0.4f, 0.0f), 0, 1.0f, glm::vec4(1.0f), 0.0f);
}

TEST(EffectFrameOrder, GroundEffectsHugTheLevelsGroundOnceItHasOne) {
    EffectApp e(true);
    e.app.add_systems(eng::Update, ENG_SYSTEM(push_ground_decal));
    e.app.update();
    // The high decal, the beam and the ground decal: three quads.
    EXPECT_EQ(e.mesh(true).positions.size(), 12u) << "no level ground: flat quads";
    terrain::TerrainGrid g;
    g.width = g.depth = 4;
    g.cell_size = 1.0f;
    g.kinds.assign(4, std::vector<std::uint8_t>(4, 0));
    e.app.world().insert_resource(terrain::TerrainShape::from_grid(g, 0).value());
    // The 36 are the 6 x 6 corners of the 5 x 5 grid; the 8 are the high decal and the beam.
    e.app.update();
    // 0.1 above the board the decal becomes a 5 x 5 grid on it; 1.7 above, the other stays flat.
    EXPECT_EQ(e.mesh(true).positions.size(), 8u + 36u);
}

TEST(EffectLayers, DepthBiasPullsBothLayersTowardTheCamera) {
    const eng::Handle<eng::Image> atlas{};
    const eng::StandardMaterial blended = effect_layer_material(atlas, true);
    const eng::StandardMaterial additive = effect_layer_material(atlas, false);
    // Positive is toward the camera in the engine's convention.
    EXPECT_GT(additive.depth_bias, 0.0f);
    // The two layers need different biases, with the blended one nearer the camera.
    EXPECT_GT(blended.depth_bias, additive.depth_bias);
    EXPECT_EQ(blended.alpha_mode, eng::AlphaMode::Blend);
    EXPECT_EQ(additive.alpha_mode, eng::AlphaMode::Add);
    EXPECT_TRUE(blended.unlit && additive.unlit);
    EXPECT_FALSE(blended.fog_enabled || additive.fog_enabled);
    EXPECT_EQ(additive.cull_mode, eng::FaceCull::None);
}

} // namespace
} // namespace ew
