#pragma once
// The stage of the effect screenshots: an app drawing into a picture through the real renderer
// on a fixed game clock, a camera with bloom looking at the board, a sun and ambient light, and
// the picture written as a PNG under the test output.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/assets/assets.hpp"
#include "eng/ecs.hpp"
#include "eng/render/image.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/window/window_plugin.hpp"
#include "save/save_data.hpp"

namespace ew::testing {

// Adds the window (hidden), the renderer, the settings and a clock stepping `dt` a frame; false
// when there is no display or no GL renderer (the caller skips).
inline bool open_stage(eng::App& app, float dt) {
    if (std::getenv("DISPLAY") == nullptr)
        return false;
    eng::WindowPlugin window;
    window.primary.width = 64;
    window.primary.height = 64;
    window.primary.visible = false;
    app.add_plugins(eng::CorePlugins{}, window, eng::RenderPlugin{});
    if (!app.world().has_resource<eng::RenderDevice>())
        return false;
    eng::World& w = app.world();
    w.insert_resource(eng::TimeSource::manual(
        std::chrono::duration_cast<eng::Duration>(std::chrono::duration<double>(static_cast<double>(dt)))));
    w.insert_resource(GameSettings{});
    return true;
}

// A camera at `eye` looking at `focus`, drawing into a new picture of this size, under a dark
// sky with a sun and ambient light.
inline eng::Handle<eng::Image> stage_camera(eng::World& w, glm::vec3 eye, glm::vec3 focus, float fov_y,
                                            std::uint32_t width, std::uint32_t height, float sun_lux) {
    const eng::Handle<eng::Image> target = w.resource<eng::Assets<eng::Image>>().add(
        eng::Image{width, height, eng::ImageFormat::Rgba8Srgb, {}, {}});
    eng::Camera3d cam;
    cam.camera.projection.fov_y = fov_y;
    cam.camera.bloom = eng::Bloom{};
    w.spawn(cam, eng::RenderToImage{target},
            eng::Transform::from_matrix(glm::inverse(glm::lookAt(eye, focus, glm::vec3(0, 1, 0)))));
    w.insert_resource(eng::ClearColor{eng::Color::srgb(0.1f, 0.11f, 0.14f)});
    w.insert_resource(eng::AmbientLight{eng::Color::white(), 300.0f});
    eng::DirectionalLight sun;
    sun.illuminance = sun_lux;
    w.spawn(sun, eng::Transform::from_matrix(glm::inverse(glm::lookAt(
                     glm::vec3(0.0f), glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f)), glm::vec3(0, 1, 0)))));
    return target;
}

// Reads the picture back, writes it as <test output>/<folder>/<name> and hands it over; the
// renderer is let go afterwards by the caller.
inline eng::PixelImage save_stage_shot(eng::World& w, const eng::Handle<eng::Image>& target,
                                       const std::string& folder, const std::string& name) {
    const auto pixels = w.resource<const eng::RenderDevice>().read_image(target);
    EXPECT_TRUE(pixels.ok()) << (pixels.ok() ? std::string() : pixels.error());
    if (!pixels.ok())
        return {};
    const eng::PixelImage& shot = pixels.value();
    const std::filesystem::path out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / folder;
    std::filesystem::create_directories(out);
    EXPECT_TRUE(eng::write_png((out / name).string(), shot.width, shot.height, shot.rgba).ok());
    return shot;
}

} // namespace ew::testing
