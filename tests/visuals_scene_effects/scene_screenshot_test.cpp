// Pictures for a person to look at: a graveyard level without twists and the same theme under
// its steady eclipse, and a blizzard's snow over a level. Written to the test output folder.

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "eng/render/lights.hpp"
#include "eng/time/time.hpp"
#include "real_game.hpp"
#include "state/battle_resources.hpp"
#include "visuals/particles/mesh_particles.hpp"

namespace {

class SceneShots : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string skip = real_game::open(app, 960, 540); !skip.empty())
            GTEST_SKIP() << skip;
    }
    void TearDown() override { real_game::close(app); }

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
        auto pixels = real_game::scene_pixels(app.world());
        EXPECT_TRUE(pixels.ok()) << pixels.error();
        if (!pixels.ok())
            return {};
        EXPECT_TRUE(real_game::save_png(pixels.value(), "visuals_scene_effects", name));
        return pixels.value();
    }
    static double mean(const eng::PixelImage& p, int channel) {
        double sum = 0.0;
        for (std::size_t i = static_cast<std::size_t>(channel); i < p.rgba.size(); i += 4)
            sum += p.rgba[i];
        return sum / static_cast<double>(p.rgba.size() / 4);
    }

    eng::App app;
};

TEST_F(SceneShots, AGraveyardUnderItsEclipseIsDarkerAndMoreViolet) {
    real_game::show_level(app, 5); // a graveyard without twists
    settle_light();
    const eng::PixelImage plain = shot("graveyard_plain.png");
    real_game::show_level(app, 15); // a graveyard under an eclipse in every wave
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
    real_game::show_level(app, 5); // a dark graveyard, where white flakes show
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
