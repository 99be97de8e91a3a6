// The scene image follows the window and the render-scale setting; the camera draws into it and
// the picture of it lies beneath every panel.

#include "battle/main_camera.hpp"
#include "battle/scene_view.hpp"
#include "battle_app.hpp"
#include "eng/render/render_components.hpp"
#include "eng/ui/ui_components.hpp"

namespace {

// Runs the camera spawn, scene-view setup and resize systems in an app that has only the core
// plugins, an image store, default settings and, if given, a window. The tests change the window
// or settings resource, run a frame, then read back the scene view and its image. Window and
// settings are the only inputs, and the resize acts inside app.update(), so nothing changes until
// a frame has run.
struct SceneViewApp {
    eng::App app;
    SceneViewApp(std::optional<eng::PrimaryWindow> window) {
        app.add_plugins(eng::CorePlugins{});
        app.init_resource<eng::Assets<eng::Image>>();
        app.insert_resource(ew::GameSettings{});
        // With no window the resource is absent altogether, which is a different case from a
        // minimised window of size zero.
        if (window)
            app.insert_resource(*window);
        ew::add_main_camera_spawn(app);
        ew::add_scene_view_setup(app);
        ew::add_scene_view_resize(app);
    }
    eng::World& world() { return app.world(); }
    std::optional<ew::SceneView> view() {
        std::optional<ew::SceneView> found;
        // The component is copied out, so the result stays usable after later frames. With several
        // matches the last one would win.
        world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { found = v; });
        return found;
    }
    // Dereferences the optional from view(), so call it only when a scene view exists. A null
    // result means that the store holds no image for the view's handle.
    const eng::Image* image() { return world().resource<const eng::Assets<eng::Image>>().get(view()->image); }
};

eng::PrimaryWindow window_of(glm::uvec2 physical, float scale_factor) {
    eng::PrimaryWindow w;
    w.physical_size = physical;
    w.scale_factor = scale_factor;
    // 3840x2160 at a scale factor of 2 gives a logical size of 1920x1080. The factor must not be
    // zero.
    w.logical_size = glm::vec2(physical) / scale_factor;
    return w;
}

TEST(SceneView, TheCameraDrawsIntoAnImageShownBeneathThePanels) {
    SceneViewApp a(window_of({1920, 1080}, 1.0f));
    a.app.update();
    const auto view = a.view();
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(view->width, 1920u);
    EXPECT_EQ(view->height, 1080u);
    ASSERT_NE(a.image(), nullptr);
    EXPECT_EQ(a.image()->format, eng::ImageFormat::Rgba8Srgb);
    // The expectations inside the query run only for matching entities. Without this count the
    // test would pass even if no camera carried all three components.
    std::size_t cameras = 0;
    a.world().query<const ew::MainCamera, const eng::RenderToImage, const eng::Camera3d>().each(
        [&](const ew::MainCamera&, const eng::RenderToImage& to, const eng::Camera3d& c) {
            ++cameras;
            EXPECT_EQ(to.image, view->image);
            EXPECT_TRUE(c.camera.hdr);
            // ASSERT leaves only the lambda here, but that is enough to keep the next line from
            // reading an empty optional.
            ASSERT_TRUE(c.camera.bloom.has_value());
            EXPECT_EQ(c.camera.bloom->intensity, 0.15f);
        });
    EXPECT_EQ(cameras, 1u);
    a.world()
        .query<const ew::SceneView, const eng::ui::GlobalZIndex, const eng::ui::Pickable,
               const eng::ui::UiImage>()
        .each([&](const ew::SceneView&, const eng::ui::GlobalZIndex& z, const eng::ui::Pickable& p,
                  const eng::ui::UiImage& image) {
            EXPECT_EQ(z.value, -1000);
            EXPECT_FALSE(p.should_block_lower) << "clicks go through to the board";
            EXPECT_EQ(image.image, view->image);
        });
    EXPECT_EQ(a.world().query<const eng::DirectionalLight>().count(), 1u) << "the sun";
}

TEST(SceneView, NoWindowNoImage) {
    SceneViewApp a(std::nullopt);
    a.app.update();
    // The second frame catches an image that would be created late, after setup has already run
    // once.
    a.app.update();
    EXPECT_FALSE(a.view().has_value());
    // The camera does not wait for the window: it is spawned even when there is nothing to draw
    // into.
    EXPECT_EQ(a.world().query<const ew::MainCamera>().count(), 1u);
}

TEST(SceneView, FollowsTheWindowAndTheSetting) {
    SceneViewApp a(window_of({1280, 720}, 1.0f));
    a.app.update();
    struct Step {
        const char* name;
        glm::uvec2 window;
        float scale_factor;
        float setting;
        glm::uvec2 image;
    };
    // The steps share one app and their order matters: the minimised row expects 800x450 because
    // the row before it left that size. A setting of 0 means automatic, which gives full size at
    // scale factor 1 but 0.7 of it on the dense display: 3840 * 0.7 = 2688 and 2160 * 0.7 = 1512.
    const Step steps[] = {
        {"a larger window", {1600, 900}, 1.0f, 0.0f, {1600, 900}},
        {"the setting to 0.5", {1600, 900}, 1.0f, 0.5f, {800, 450}},
        {"minimised: the old image stays", {0, 0}, 1.0f, 0.5f, {800, 450}},
        {"a damaged setting of 50 draws at full size, not fifty times it",
         {1600, 900},
         1.0f,
         50.0f,
         {1600, 900}},
        {"automatic on a dense display", {3840, 2160}, 2.0f, 0.0f, {2688, 1512}},
    };
    for (const Step& s : steps) {
        a.world().resource<eng::PrimaryWindow>() = window_of(s.window, s.scale_factor);
        a.world().resource<ew::GameSettings>().render_scale = s.setting;
        a.app.update();
        EXPECT_EQ(glm::uvec2(a.view()->width, a.view()->height), s.image) << s.name;
        // The size noted in the component and the size of the stored image are checked separately,
        // because one could be updated without the other.
        EXPECT_EQ(glm::uvec2(a.image()->width, a.image()->height), s.image) << s.name;
    }
}

TEST(SceneView, AnUnchangedSizeLeavesTheImageUntouched) {
    SceneViewApp a(window_of({1000, 500}, 1.0f));
    a.app.update();
    auto& images = a.world().resource<eng::Assets<eng::Image>>();
    // Drains the events left by the first frame, so that whatever is found later was caused by the
    // second one.
    images.take_events();
    a.world().resource<ew::GameSettings>().render_scale = 1.0f; // automatic gave 1 already
    a.app.update();
    EXPECT_TRUE(images.take_events().empty());
}

} // namespace
