// A contact sheet for a person to look at: every enemy model drawn by the engine mid-stride in
// its walk, side by side at the size the game shows it, written to the test output folder as
// "shipped_enemy_models.png".

#include <cstdlib>
#include <filesystem>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "eng/assets/asset_plugin.hpp"
#include "eng/ecs.hpp"
#include "eng/render/image.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/scene/animation_transitions.hpp"
#include "eng/scene/scene_plugin.hpp"
#include "eng/window/window_plugin.hpp"
#include "engine_loading.hpp"
#include "shipped_names.hpp"

namespace {

using namespace eng;

// Creating the folder again does nothing when it exists, so this can be called for each file
// written.
std::string output_file(const std::string& name) {
    std::filesystem::create_directories(EW_TEST_OUTPUT_DIR);
    return std::string(EW_TEST_OUTPUT_DIR) + "/" + name;
}

// Builds an engine app with a hidden window and a hand-driven clock. The test body is skipped
// where there is no display or no renderer, so machines without graphics do not report a failure.
class ShippedModelSheet : public ::testing::Test {
protected:
    void SetUp() override {
        // This comes before the window plugin is added, since that plugin needs a display.
        // GTEST_SKIP returns from SetUp, and the test body then does not run.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        WindowPlugin window;
        window.primary.width = 96;
        window.primary.height = 64;
        window.primary.visible = false;
        app.add_plugins(CorePlugins{}, window, AssetPlugin{ew::test::asset_root()}, RenderPlugin{},
                        ScenePlugin{});
        if (!app.world().has_resource<RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        // Time moves only by the delta set here, so the updates spent loading do not advance any
        // animation.
        app.insert_resource(TimeSource::manual(Duration(0)));
    }
    App app;
};

TEST_F(ShippedModelSheet, EveryEnemyModelMidStride) {
    World& w = app.world();
    const auto& config = ew::test::shipped_config();
    const auto files = ew::test::model_files(config);
    w.insert_resource(ClearColor{Color::srgb(0.42f, 0.45f, 0.5f)});
    w.insert_resource(AmbientLight{Color::white(), 400.0f});
    const glm::vec3 light_dir = glm::normalize(glm::vec3(-0.4f, -0.8f, -0.6f));
    DirectionalLight sun;
    sun.illuminance = 6000.0f;
    // lookAt gives the view from the world; its inverse is the placement in the world of something
    // facing light_dir.
    w.spawn(sun, Transform::from_matrix(
                     glm::inverse(glm::lookAt(glm::vec3(0.0f), light_dir, glm::vec3(0, 1, 0)))));

    constexpr glm::uvec2 kSize{1500, 900};
    constexpr int kColumns = 6;
    constexpr float kSpacing = 3.2f;
    const Handle<Image> image =
        w.resource<Assets<Image>>().add(Image{kSize.x, kSize.y, ImageFormat::Rgba8Srgb, {}, {}});
    // Kept after the camera is spawned, because the check at the end projects the models' places
    // through the same view.
    CameraView view;
    view.camera.hdr = false;
    view.camera.tonemapping = Tonemapping::None;
    // Six columns 3.2 apart span 16 units, so the middle is x = 8; z = -3.2 is the second row.
    const glm::vec3 centre(kSpacing * (kColumns - 1) * 0.5f, 0.6f, -kSpacing);
    view.world_from_view =
        glm::inverse(glm::lookAt(centre + glm::vec3(0.0f, 6.5f, 15.0f), centre, glm::vec3(0, 1, 0)));
    w.spawn(Camera3d{view.camera}, RenderToImage{image}, Transform::from_matrix(view.world_from_view));

    // Each model at the scale of the first enemy that uses it, turned three-quarters on.
    const auto& server = w.resource<const AssetServer>();
    // These three lists run parallel to files: one index means the same model in all of them.
    std::vector<Entity> roots;
    std::vector<Handle<AnimationClip>> walks;
    std::vector<glm::vec3> places;
    for (std::size_t i = 0; i < files.size(); ++i) {
        float scale = 1.0f;
        for (const auto& e : config.enemies)
            if (e.model == files[i]) {
                scale = e.model_scale;
                break;
            }
        // Rows fill from the left and go back from the camera: model 7 is in column 1, row 1, at
        // (3.2, 0, -3.2).
        const glm::vec3 at(kSpacing * static_cast<float>(i % kColumns), 0.0f,
                           -kSpacing * static_cast<float>(i / kColumns));
        places.push_back(at);
        roots.push_back(w.spawn(SceneRoot{server.load<SceneAsset>(files[i] + "#" + scene_label(0))},
                                Transform::from_translation(at)
                                    .with_rotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)))
                                    .with_scale(glm::vec3(scale))));
        walks.push_back(server.load<AnimationClip>(files[i] + "#" + animation_label(0)));
    }
    // The waits finish pending loads and the updates let the world take them in, over several
    // rounds because the scene instances must exist before the loop below.
    for (int i = 0; i < 3; ++i) {
        server.wait_idle();
        app.update();
    }
    for (std::size_t i = 0; i < roots.size(); ++i) {
        ASSERT_TRUE(w.has<SceneInstance>(roots[i])) << files[i];
        // The animation player is expected on the scene's first node, so the graph and transitions
        // are inserted on that same entity.
        Entity top = w.get<const SceneInstance>(roots[i])->nodes[0];
        ASSERT_NE(w.get<AnimationPlayer>(top), nullptr) << files[i];
        auto built = graph_from_clips({walks[i]});
        AnimationTransitions transitions;
        // A fade of 0 gives the walk its full weight at once, so the pose is not a blend with the
        // rest pose.
        transitions.play(*w.get<AnimationPlayer>(top), built.nodes[0], 0.0f).repeat();
        w.insert(top, AnimationGraphHandle{w.resource<Assets<AnimationGraph>>().add(built.graph)},
                 std::move(transitions));
    }
    // A quarter of the walk cycle: the legs at their widest stride.
    w.resource<TimeSource>().manual_delta = seconds_to_duration(0.25f);
    app.update();
    // With the delta back at 0, the next update draws again without moving the pose any further.
    w.resource<TimeSource>().manual_delta = seconds_to_duration(0.0f);
    app.update();

    auto px = w.resource<const RenderDevice>().read_image(image);
    ASSERT_TRUE(px.ok()) << px.error();
    const PixelImage& img = px.value();
    // Written before the checks on each model, so the sheet is there to look at even when one of
    // them fails.
    EXPECT_TRUE(write_png(output_file("shipped_enemy_models.png"), img.width, img.height, img.rgba).ok());

    // Every model shows: around its place on screen, many pixels differ from the backdrop.
    const auto backdrop = img.at(2, 2);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        // The point is half a unit above the model's origin, so the samples centre on its body and
        // not on the ground.
        auto p = world_to_viewport(view, glm::vec2(kSize), places[i] + glm::vec3(0.0f, 0.5f, 0.0f));
        ASSERT_TRUE(p.has_value());
        int drawn = 0;
        // Steps of 4 from -40 to 40 give 21 by 21, or 441 samples, of which at least 21 must
        // differ.
        for (int dy = -40; dy <= 40; dy += 4)
            for (int dx = -40; dx <= 40; dx += 4) {
                const int x = static_cast<int>(p->x) + dx, y = static_cast<int>(p->y) + dy;
                // Samples past the edge are skipped before the casts below, where a negative
                // position would become a huge index.
                if (x < 0 || y < 0 || x >= int(img.width) || y >= int(img.height))
                    continue;
                const auto c = img.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                // The sum of the channel differences is compared with 30 first, so each sample
                // adds 1 or 0; small differences in shade do not count.
                drawn += std::abs(c[0] - backdrop[0]) + std::abs(c[1] - backdrop[1]) +
                             std::abs(c[2] - backdrop[2]) >
                         30;
            }
        EXPECT_GT(drawn, 20) << "the model is not drawn";
    }
}

} // namespace
