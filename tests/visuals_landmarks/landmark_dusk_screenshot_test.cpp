// A keep and a spawn gate at dusk at the two ends of a short path, both facing the camera: the
// low sun leaves them dark so their own lights carry the picture. The image is written to the test output
// folder to be looked at.

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "battle/map_layout.hpp"
#include "eng/app/app.hpp"
#include "eng/render/image.hpp"
#include "eng/render/primitives.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/render/renderer.hpp"
#include "eng/transform/transform.hpp"
#include "eng/window/window_plugin.hpp"
#include "shell/app_assembly.hpp"
#include "visuals/landmarks/build_landmarks.hpp"
#include "visuals/landmarks/landmark_components.hpp"
#include "visuals/landmarks/landmark_registration.hpp"

namespace ew::visuals::landmarks {
namespace {

constexpr std::uint32_t width = 960;
constexpr std::uint32_t height = 540;

class LandmarksAtDusk : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        eng::WindowSettings window;
        window.width = width;
        window.height = height;
        window.visible = false;
        add_default_facilities(app, FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
        if (!app.world().has_resource<eng::RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        app.add_systems(eng::Startup, ENG_SYSTEM(build_tower_mesh_library));
        add_landmark_animation(app);
    }

    void TearDown() override { app.world().remove_resource<eng::RenderDevice>(); }

    eng::World& world() { return app.world(); }

    void spawn_dusk_scene() {
        eng::World& w = world();
        w.insert_resource(eng::ClearColor{eng::Color::srgb(0.28f, 0.2f, 0.3f)});
        w.insert_resource(eng::AmbientLight{eng::Color::srgb(0.45f, 0.45f, 0.75f), 60.0f});
        eng::DirectionalLight sun;
        sun.color = eng::Color::srgb(1.0f, 0.5f, 0.28f);
        sun.illuminance = 1800.0f;
        sun.shadows_enabled = true;
        // Low in the west, behind the gate.
        const glm::quat low_sun = glm::angleAxis(-1.2f, glm::vec3(0.0f, 1.0f, 0.0f)) *
                                  glm::angleAxis(-0.3f, glm::vec3(1.0f, 0.0f, 0.0f));
        w.spawn(sun, eng::Transform::from_rotation(low_sun));

        eng::StandardMaterial grass;
        grass.base_color = eng::Color::srgb(0.2f, 0.24f, 0.14f);
        grass.perceptual_roughness = 0.95f;
        w.spawn(eng::Mesh3d{w.resource<eng::Assets<eng::Mesh>>().add(eng::plane_mesh({16.0f, 12.0f}))},
                eng::MeshMaterial3d{w.resource<eng::Assets<eng::StandardMaterial>>().add(grass)},
                eng::Transform::from_xyz(0.0f, landmark_ground_y, 0.0f));

        eng::Camera3d view;
        view.camera.hdr = true;
        view.camera.bloom = eng::Bloom{};
        view.camera.fxaa = true;
        eng::Transform eye = eng::Transform::from_matrix(glm::inverse(
            glm::lookAt(glm::vec3(0.0f, 3.6f, 8.4f), glm::vec3(-0.2f, 1.4f, 0.0f), glm::vec3(0, 1, 0))));
        w.spawn(view, eye);
        camera = eye;
    }

    // Where a world point shows in the window.
    glm::uvec2 pixel_of(glm::vec3 p) const {
        eng::Camera3d view;
        view.camera.hdr = true;
        const auto at = eng::world_to_viewport(eng::CameraView{view.camera, camera.compute_matrix()},
                                               glm::vec2(width, height), p);
        EXPECT_TRUE(at.has_value());
        return at ? glm::uvec2(*at) : glm::uvec2(0);
    }

    eng::App app;
    eng::Transform camera;
};

TEST_F(LandmarksAtDusk, KeepAndGateShowTheirLights) {
    app.update(); // start-up: the tower library the landmarks take their stone and metal from
    ASSERT_TRUE(world().has_resource<TowerMeshLibrary>());
    spawn_dusk_scene();
    MapGrid board;
    // Both ends of the path turn toward the camera: the gate opens on it, the keep's gate side
    // faces the last stretch coming back toward it.
    board.paths = {{{-3.0f, board_height, -0.5f},
                    {-3.0f, board_height, 3.0f},
                    {2.5f, board_height, 3.0f},
                    {2.5f, board_height, 0.0f}}};
    world().insert_resource(board);
    build_level_landmarks(world());
    ASSERT_EQ(world().query<const GateFx>().count(), 1u);
    ASSERT_EQ(world().query<const KeepFx>().count(), 1u);
    for (int i = 0; i < 6; ++i)
        app.update();

    const auto& window = world().resource<const eng::PrimaryWindow>();
    const auto shot = world().resource<const eng::RenderDevice>().renderer->read_pixels(eng::RenderTarget{},
                                                                                        window.physical_size);
    ASSERT_TRUE(shot.ok()) << shot.error();
    const eng::PixelImage& image = shot.value();
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_landmarks";
    std::filesystem::create_directories(out);
    ASSERT_TRUE(
        eng::write_png((out / "keep_and_gate_at_dusk.png").string(), image.width, image.height, image.rgba)
            .ok());

    // The portal's swirl glows violet: more blue than green.
    const GateFx& gate = std::get<0>(*world().query<const GateFx>().single());
    const glm::uvec2 portal = pixel_of(gate.centre);
    const auto violet = image.at(portal.x, portal.y);
    EXPECT_GT(violet[2], violet[1] + 40) << "portal pixel " << portal.x << "," << portal.y;
    // The keep's lit front is warm: its courtyard light shines red over blue.
    const KeepFx& keep = std::get<0>(*world().query<const KeepFx>().single());
    const glm::uvec2 brazier = pixel_of(keep.brazier_points[0] + glm::vec3(0.0f, 0.06f, 0.0f));
    const auto fire = image.at(brazier.x, brazier.y);
    EXPECT_GT(fire[0], fire[2]) << "brazier pixel " << brazier.x << "," << brazier.y;
    // The sky stays the dusk colour in the top corner.
    EXPECT_NE(image.at(4, 4), violet);
}

} // namespace
} // namespace ew::visuals::landmarks
