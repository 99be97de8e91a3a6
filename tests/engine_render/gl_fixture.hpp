/*
 * Opens the window and then the renderer once per suite, and keeps both, with the reason for any
 * failure, in function-local statics that the tests reach through accessors. A failed step leaves
 * the renderer null, which SetUp checks before each test. The renderer is not reset between tests,
 * so a quality setting changed by one carries over to the next in its suite. Pictures are drawn
 * into render targets of their own, read back and saved as PNG files.
 */
#pragma once
// A hidden window with a renderer, shared by the tests of one suite; the tests skip when no
// display is available.

#include <filesystem>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/render/renderer.hpp"
#include "eng/window/window.hpp"

class GlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Either variable is enough; only when both are unset is opening a window not even tried.
        if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
            skip_reason() = "no display (run under xvfb-run)";
            return;
        }
        eng::WindowSettings ws;
        ws.title = "render test";
        ws.width = 160;
        ws.height = 120;
        ws.visible = false;
        ws.present_mode = eng::PresentMode::AutoNoVsync;
        auto w = eng::Window::open(ws);
        if (!w.ok()) {
            skip_reason() = "no GL window: " + w.error();
            return;
        }
        // Stored before the renderer is created, which needs the window's GL context.
        window() = std::move(w).value();
        auto r = eng::Renderer::create(eng::RenderQuality::High);
        if (!r.ok()) {
            skip_reason() = "renderer: " + r.error();
            // Closes the window again, so a failed setup leaves nothing half made.
            window().reset();
            return;
        }
        renderer() = std::move(r).value();
    }
    static void TearDownTestSuite() {
        // The renderer goes first, while the context that owns its GL objects still exists.
        renderer().reset();
        window().reset();
    }
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so tests may use renderer()
        // without a null check.
        if (!renderer())
            GTEST_SKIP() << skip_reason();
    }

    static std::unique_ptr<eng::Window>& window() {
        static std::unique_ptr<eng::Window> w;
        return w;
    }
    static std::unique_ptr<eng::Renderer>& renderer() {
        static std::unique_ptr<eng::Renderer> r;
        return r;
    }
    static std::string& skip_reason() {
        static std::string s;
        return s;
    }

    static eng::CameraView look_at(glm::vec3 eye, glm::vec3 target) {
        eng::CameraView v;
        v.world_from_view = glm::inverse(glm::lookAt(eye, target, glm::vec3(0, 1, 0)));
        return v;
    }

    // Renders the scene into a fresh render target and reads it back; writes the PNG.
    eng::PixelImage render_to_image(const eng::RenderScene& scene, eng::CameraView view,
                                    const std::string& name, glm::uvec2 size = {128, 96}) {
        const eng::TextureId target = renderer()->create_render_target(size);
        // The view is a copy, so the caller's own target is left alone.
        view.camera.target.texture = target;
        auto stats = renderer()->render(scene, view, window()->physical_size());
        EXPECT_TRUE(stats.ok()) << (stats.ok() ? "" : stats.error());
        auto pixels = renderer()->read_pixels(view.camera.target, window()->physical_size());
        EXPECT_TRUE(pixels.ok());
        save(pixels.value(), name);
        renderer()->remove_texture(target);
        return pixels.value();
    }

    static void save(const eng::PixelImage& img, const std::string& name) {
        std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
        const std::string path = std::string(EW_TEST_OUTPUT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(eng::write_png(path, img.width, img.height, img.rgba).ok());
    }

    // A plain sum from 0 to 765, without luminance weights or alpha; good for comparing pixels,
    // not for measuring light.
    static int brightness(const std::array<std::uint8_t, 4>& p) { return p[0] + p[1] + p[2]; }
};
