// Pictures for a person to look at: a graveyard level without twists and the same theme under
// its steady eclipse, and a blizzard's snow over a level. Written to the test output folder.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "battle/scene_view.hpp"
#include "eng/render/image.hpp"
#include "eng/render/lights.hpp"
#include "eng/render/render_plugin.hpp"
#include "eng/time/time.hpp"
#include "shell/app_assembly.hpp"
#include "startup/startup_data.hpp"
#include "state/battle_resources.hpp"
#include "ui/level_start.hpp"
#include "visuals/particles/mesh_particles.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

class SceneShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (run under xvfb-run)";
        ::setenv("EW_CAPTURE_DIR", "", 1); // never touch a real save folder
        ew::StartupData data;
        data.config = ew::load_game_config(EW_SOURCE_DIR "/config.json").value();
        data.first = ew::build_first_battle(data.config, data.save).value();
        eng::WindowSettings window;
        window.width = 960;
        window.height = 540;
        window.visible = false;
        ew::add_default_facilities(app, ew::FacilityOptions{window, EW_SOURCE_DIR "/assets", true});
        if (!app.world().has_resource<eng::RenderDevice>())
            GTEST_SKIP() << "no GL renderer here";
        ew::assemble_game(app, std::move(data));
        app.update();
        out = std::filesystem::path(EW_TEST_OUTPUT_DIR) / "visuals_scene_effects";
        std::filesystem::create_directories(out);
    }
    void TearDown() override {
        app.world().remove_resource<eng::RenderDevice>();
        ::unsetenv("EW_CAPTURE_DIR");
    }

    void start(std::uint64_t level) {
        ew::start_level(app.world(), level);
        app.update();
        for (int i = 0; i < 4000 && app.world().has_resource<ew::EnvironmentBuild>(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app.update();
        }
    }
    float sun_lux() {
        float lux = 0.0f;
        app.world().query<const eng::DirectionalLight>().each(
            [&](const eng::DirectionalLight& sun) { lux = sun.illuminance; });
        return lux;
    }
    // Runs frames until the sun has held still for ten of them (a fade has ended).
    void settle_light() {
        float last = -1.0f;
        int still = 0;
        for (int i = 0; i < 600 && still < 10; ++i) {
            app.update();
            const float now = sun_lux();
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }
    eng::PixelImage shot(const std::string& name) {
        eng::Handle<eng::Image> image;
        app.world().query<const ew::SceneView>().each([&](const ew::SceneView& v) { image = v.image; });
        auto pixels = app.world().resource<const eng::RenderDevice>().read_image(image);
        EXPECT_TRUE(pixels.ok()) << pixels.error();
        if (!pixels.ok())
            return {};
        const eng::PixelImage& p = pixels.value();
        EXPECT_TRUE(eng::write_png((out / name).string(), p.width, p.height, p.rgba).ok());
        return p;
    }
    static double mean(const eng::PixelImage& p, int channel) {
        double sum = 0.0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < p.rgba.size(); i += 4)
            sum += p.rgba[i];
        return sum / static_cast<double>(p.rgba.size() / 4);
    }

    eng::App app;
    std::filesystem::path out;
};

TEST_F(SceneShots, AGraveyardUnderItsEclipseIsDarkerAndMoreViolet) {
    start(5); // a graveyard without twists
    settle_light();
    const eng::PixelImage plain = shot("graveyard_plain.png");
    start(15); // a graveyard under an eclipse in every wave
    settle_light();
    const eng::PixelImage eclipse = shot("graveyard_eclipse.png");
    ASSERT_FALSE(plain.rgba.empty());
    ASSERT_FALSE(eclipse.rgba.empty());
    const double plain_light = mean(plain, 0) + mean(plain, 1) + mean(plain, 2);
    const double eclipse_light = mean(eclipse, 0) + mean(eclipse, 1) + mean(eclipse, 2);
    EXPECT_LT(eclipse_light, plain_light);
    EXPECT_GT(mean(eclipse, 2) - mean(eclipse, 1), mean(plain, 2) - mean(plain, 1)) << "bluer than green";
}

TEST_F(SceneShots, SnowFallsAroundTheFocusWhileABlizzardLasts) {
    start(5); // a dark graveyard, where white flakes show
    for (int i = 0; i < 10; ++i)
        app.update();
    const eng::PixelImage calm = shot("blizzard_before.png");
    // Frames of 1/60 s, as the game runs, so the sky holds as many flakes as a player sees:
    // six a frame, each living 1.8 s.
    app.world().insert_resource(eng::TimeSource::manual(std::chrono::microseconds(16667)));
    app.world().resource<ew::SimResource>().blizzard_timer = 30.0f;
    for (int i = 0; i < 110; ++i)
        app.update();
    EXPECT_GE(app.world().query<const ew::Particle>().count(), 600u);
    const eng::PixelImage snow = shot("blizzard.png");
    ASSERT_EQ(calm.rgba.size(), snow.rgba.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < snow.rgba.size(); i += 4)
        changed += snow.rgba[i] != calm.rgba[i];
    EXPECT_GT(changed, 50u) << "flakes show in the picture";
}

} // namespace
