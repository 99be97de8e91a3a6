#pragma once
// A hidden window with the game's renderer and assets, a camera drawing into an image, a sun
// and the ambient light: enough to photograph a piece of a level.

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_components.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/transform/transform.hpp"
#include "shell/app_assembly.hpp"

namespace ew::testing {

// Where the pictures go: the test output's "visuals_dressing" folder, made when missing.
inline std::filesystem::path shot_path(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_dressing";
    std::filesystem::create_directories(dir);
    return dir / name;
}

class SceneShot : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        eng::WindowSettings window;
        window.width = 320;
        window.height = 200;
        window.visible = false;
        add_default_facilities(app, FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
        if (!world().has_resource<eng::RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        world().insert_resource(eng::RenderSettings{eng::RenderQuality::High});
        app.update();
    }

    // The renderer's GL objects go while the window's context still exists.
    void TearDown() override { world().remove_resource<eng::RenderDevice>(); }

    eng::World& world() { return app.world(); }

    // A camera at `eye` looking at `target`, drawing into a new image of that size.
    void camera(glm::vec3 eye, glm::vec3 target, glm::uvec2 size, glm::vec3 up = {0.0f, 1.0f, 0.0f}) {
        image = world().resource<eng::Assets<eng::Image>>().add(
            eng::Image{size.x, size.y, eng::ImageFormat::Rgba8Srgb, {}, {}});
        eng::Camera3d view;
        view.camera.hdr = true;
        view.camera.tonemapping = eng::Tonemapping::Neutral;
        view.camera.projection.fov_y = 0.75f;
        const glm::mat4 world_from_view = glm::inverse(glm::lookAt(eye, target, up));
        camera_entity =
            world().spawn(view, eng::Transform::from_matrix(world_from_view), eng::RenderToImage{image});
        view_matrix = world_from_view;
        view_camera = view.camera;
        view_size = size;
    }

    // A sun whose light travels along `direction`.
    eng::Entity sun(glm::vec3 direction, eng::Color colour, float lux, bool shadows = true) {
        eng::DirectionalLight light;
        light.color = colour;
        light.illuminance = lux;
        light.shadows_enabled = shadows;
        light.cascades = eng::CascadeShadowConfig{2, 0.1f, 60.0f, 20.0f, 0.2f};
        const glm::quat turn = glm::quatLookAt(glm::normalize(direction), glm::vec3(0.0f, 1.0f, 0.0f));
        return world().spawn(light, eng::Transform::from_rotation(turn));
    }

    // Frames until every shader has had time to load and the picture has settled.
    void settle(int frames = 12) {
        for (int i = 0; i < frames; ++i) {
            app.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    eng::PixelImage shot() {
        const auto pixels = world().resource<const eng::RenderDevice>().read_image(image);
        EXPECT_TRUE(pixels.ok()) << (pixels.ok() ? "" : pixels.error());
        return pixels.ok() ? pixels.value() : eng::PixelImage{};
    }

    // Where a world point shows in the picture.
    glm::uvec2 pixel_of(glm::vec3 point) const {
        const auto p =
            eng::world_to_viewport(eng::CameraView{view_camera, view_matrix}, glm::vec2(view_size), point);
        EXPECT_TRUE(p.has_value());
        return p ? glm::uvec2(*p) : glm::uvec2(0);
    }

    static std::filesystem::path output(const std::string& name) { return shot_path(name); }

    eng::App app;
    eng::Handle<eng::Image> image;
    eng::Entity camera_entity;
    glm::mat4 view_matrix{1.0f};
    eng::Camera view_camera;
    glm::uvec2 view_size{0};
};

inline float brightness(const std::array<std::uint8_t, 4>& p) {
    return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
}

} // namespace ew::testing
