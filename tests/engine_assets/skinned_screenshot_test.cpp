// The skinned fixture drawn through the app: scene spawned from the file, its player playing
// the "Bend" clip, the renderer skinning it on the GPU into an image a camera draws into.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/window/window_plugin.hpp"
#include "gltf_fixture.hpp"
#include "test_files.hpp"

namespace {

using namespace eng;

// The model stands away from the origin: the joint matrices carry its placement into both the
// drawing and the culling of the skinned mesh.
constexpr glm::vec3 kModelAt{20.0f, 0.0f, -3.0f};
constexpr glm::uvec2 kImageSize{320, 240};

class SkinnedFixtureScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        const std::filesystem::path folder = test::fresh_folder() / "assets";
        test::write_skinned_fixture(folder / "rig.glb", test::GltfForm::Binary);
        WindowPlugin window;
        window.primary.width = 96;
        window.primary.height = 64;
        window.primary.visible = false;
        app.add_plugins(CorePlugins{}, window, AssetPlugin{folder}, RenderPlugin{}, ScenePlugin{});
        if (!app.world().has_resource<RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        app.insert_resource(TimeSource::manual(Duration(0)));
        World& w = app.world();
        w.insert_resource(ClearColor{Color::black()});
        w.insert_resource(AmbientLight{Color::white(), 300.0f});
        const glm::vec3 light_dir = glm::normalize(glm::vec3(-0.3f, -0.5f, -1.0f));
        w.spawn(DirectionalLight{}, Transform::from_matrix(glm::inverse(
                                        glm::lookAt(glm::vec3(0.0f), light_dir, glm::vec3(0, 1, 0)))));

        image = w.resource<Assets<Image>>().add(
            Image{kImageSize.x, kImageSize.y, ImageFormat::Rgba8Srgb, {}, {}});
        view.camera.hdr = false;
        view.camera.tonemapping = Tonemapping::None;
        view.world_from_view =
            glm::inverse(glm::lookAt(kModelAt + glm::vec3(0.0f, 1.0f, 7.0f),
                                     kModelAt + glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0, 1, 0)));
        w.spawn(Camera3d{view.camera}, RenderToImage{image}, Transform::from_matrix(view.world_from_view));

        const auto& server = w.resource<const AssetServer>();
        root = w.spawn(SceneRoot{server.load<SceneAsset>("rig.glb#Scene0")},
                       Transform::from_xyz(kModelAt.x, kModelAt.y, kModelAt.z));
        bend = server.load<AnimationClip>("rig.glb#Animation0");
        for (int i = 0; i < 3; ++i) {
            server.wait_idle();
            app.update();
        }
    }

    PixelImage read_back(const std::string& name) {
        auto px = app.world().resource<const RenderDevice>().read_image(image);
        EXPECT_TRUE(px.ok()) << (px.ok() ? "" : px.error());
        if (!px.ok())
            return {};
        std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
        const std::string path = std::string(EW_TEST_OUTPUT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(write_png(path, px.value().width, px.value().height, px.value().rgba).ok());
        return px.value();
    }

    // Plays the clip from its start for `seconds`, in frames of at most a quarter second (one
    // frame never moves virtual time further).
    void play_bend_for(float seconds) {
        World& w = app.world();
        Entity top = w.get<const SceneInstance>(root)->nodes[0];
        auto built = graph_from_clips({bend});
        AnimationTransitions transitions;
        transitions.play(*w.get<AnimationPlayer>(top), built.nodes[0], 0.0f);
        w.insert(top, AnimationGraphHandle{w.resource<Assets<AnimationGraph>>().add(built.graph)},
                 std::move(transitions));
        for (float left = seconds; left > 0.0f; left -= 0.25f) {
            w.resource<TimeSource>().manual_delta = seconds_to_duration(std::min(left, 0.25f));
            app.update();
        }
    }

    int brightness_at(const PixelImage& img, glm::vec3 model_space) {
        auto p = world_to_viewport(view, glm::vec2(kImageSize), kModelAt + model_space);
        EXPECT_TRUE(p.has_value());
        if (!p || img.width != kImageSize.x)
            return -1;
        const auto px = img.at(static_cast<std::uint32_t>(p->x), static_cast<std::uint32_t>(p->y));
        return px[0] + px[1] + px[2];
    }

    App app;
    CameraView view;
    Handle<Image> image;
    Handle<AnimationClip> bend;
    Entity root;
};

TEST_F(SkinnedFixtureScreenshot, BendClipPosesTheColumnIntoAnL) {
    ASSERT_TRUE(app.world().has<SceneInstance>(root));
    const PixelImage bind_pose = read_back("skinned_fixture_bind_pose");
    play_bend_for(1.0f);
    const PixelImage bent = read_back("skinned_fixture_bend");
    EXPECT_GT(app.world().resource<const RenderStats>().draw_calls, 0u);

    // Bind pose: an upright column from y = 0 to 3 at x = 0 (the hat crosses it at 2.5).
    EXPECT_GT(brightness_at(bind_pose, {0.0f, 1.5f, 0.25f}), 60) << "the upright column";
    EXPECT_GT(brightness_at(bind_pose, {0.0f, 2.85f, 0.25f}), 60) << "the top of the column";
    EXPECT_EQ(brightness_at(bind_pose, {-0.85f, 1.0f, 0.25f}), 0) << "nothing left of the column";
    // Bend at its end: the hips have moved to x = 1 and the spine has turned 90 degrees about
    // +z, so the column rises at x = 1 to y = 1 and then runs left to x = -1.
    EXPECT_GT(brightness_at(bent, {1.0f, 0.4f, 0.25f}), 60) << "the lower column moved to x = 1";
    EXPECT_GT(brightness_at(bent, {-0.85f, 1.0f, 0.25f}), 60) << "the head bent over to the left";
    EXPECT_EQ(brightness_at(bent, {0.0f, 2.85f, 0.25f}), 0) << "nothing where the unposed column stood";
    EXPECT_EQ(brightness_at(bent, {1.0f, 2.0f, 0.0f}), 0) << "nothing above the bend";
}

} // namespace
