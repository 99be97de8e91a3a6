// Battle banners: their timeline, the wave and boss texts, and which banners a frame's events
// leave on screen.

#include <gtest/gtest.h>

#include "eng/ecs/hierarchy.hpp"
#include "eng/ecs/query.hpp"
#include "eng/ecs/world.hpp"
#include "state/battle_resources.hpp"
#include "state/frame_events.hpp"
#include "ui/banners.hpp"
#include "ui_test_app.hpp"

namespace {

// The hold sits between a 0.25 s fade-in and a 0.6 s fade-out, so 0.9 s of hold makes a life of
// 1.75 s. Scale starts at 1.35 and drops to about 1 during the fade-in, while a slow shrink of
// 0.04 runs over the whole life and ends at 0.96. At 0.125 s a quarter of the 0.35 pop is left,
// giving about 1.085; at 1.45 s half the fade-out has passed, so alpha is 0.5.
TEST(BannerTimeline, PopsHoldsFadesAndEnds) {
    struct Case {
        float t;
        float scale;
        float alpha;
        bool done;
    };
    // Hold 0.9 s: faded in by 0.25 s, fading from 1.15 s, gone after 1.75 s.
    const Case cases[] = {
        {0.0f, 1.35f, 0.0f, false},
        {0.125f, 1.0f + 0.35f * 0.25f - 0.04f * (0.125f / 1.75f), 0.5f, false},
        {0.25f, 1.0f - 0.04f * (0.25f / 1.75f), 1.0f, false},
        {1.15f, 1.0f - 0.04f * (1.15f / 1.75f), 1.0f, false},
        {1.45f, 1.0f - 0.04f * (1.45f / 1.75f), 0.5f, false},
        {1.75f, 0.96f, 0.0f, false},
        {1.76f, 0.96f, 0.0f, true},
    };
    for (const Case& c : cases) {
        const ew::BannerFrame f = ew::banner_frame(c.t, 0.9f);
        EXPECT_NEAR(f.scale, c.scale, 1e-5f) << c.t;
        EXPECT_NEAR(f.alpha, c.alpha, 1e-5f) << c.t;
        // The end is exclusive: at exactly 1.75 s the banner is invisible but not yet done.
        EXPECT_EQ(f.done, c.done) << c.t;
    }
}

TEST(WaveBanners, NormalWavesThenTheFinalOne) {
    // Wave indices start at 0 and the text counts from 1, so index 3 reads "WAVE 4". The loop
    // stops there because index 4 is the last of five.
    for (std::uint64_t wave = 0; wave < 4; ++wave) {
        const ew::BannerSpec b = ew::wave_banner(wave, 5);
        EXPECT_EQ(b.big_text, "WAVE " + std::to_string(wave + 1));
        EXPECT_EQ(b.small_text, "of 5");
        EXPECT_FLOAT_EQ(b.big_color.g, 0.76f);
        EXPECT_FLOAT_EQ(b.seconds, 0.9f);
        EXPECT_TRUE(b.big_first);
    }
    const ew::BannerSpec last = ew::wave_banner(4, 5);
    EXPECT_EQ(last.big_text, "FINAL WAVE");
    EXPECT_EQ(last.small_text, "Wave 5 of 5");
    EXPECT_FLOAT_EQ(last.big_color.g, 0.32f);
    EXPECT_FLOAT_EQ(last.seconds, 1.4f);
    // With this flag false the small line stands above the big one.
    EXPECT_FALSE(last.big_first);
    // In a level of one wave the first wave is also the last, and the final text wins.
    EXPECT_EQ(ew::wave_banner(0, 1).big_text, "FINAL WAVE");
}

TEST(WaveBanners, BossOnlyForTypesWithABossRecord) {
    ew::sim::GameConfig config;
    config.enemies.resize(2);
    config.enemies[1].boss = ew::sim::BossConfig{};
    config.enemies[1].boss->title = "The Ashen King";
    EXPECT_FALSE(ew::boss_banner(config, 0).has_value());
    // An index past the two enemy types gives no banner instead of reading outside the list.
    EXPECT_FALSE(ew::boss_banner(config, 7).has_value());
    const auto boss = ew::boss_banner(config, 1);
    ASSERT_TRUE(boss.has_value());
    EXPECT_EQ(boss->big_text, "The Ashen King");
    EXPECT_EQ(boss->small_text, "A champion of the horde approaches");
    EXPECT_FLOAT_EQ(boss->seconds, 2.0f);
}

TEST(SpawnBanner, StartsInvisibleWithTheLineOrderOfItsFlag) {
    eng::World world;
    ew::UiAssets fonts;
    for (bool big_first : {true, false}) {
        // The small text is passed before the big one whatever the flag says; only the flag
        // decides which becomes the first child.
        const eng::Entity root =
            ew::spawn_banner(world, fonts, "of 5", "WAVE 2", {1, 0, 0, 1}, 0.9f, big_first);
        const auto texts = ui_test::texts_under(world, root);
        EXPECT_EQ(texts, big_first ? (std::vector<std::string>{"WAVE 2", "of 5"})
                                   : (std::vector<std::string>{"of 5", "WAVE 2"}));
        // Alpha 0 matches the timeline at age 0, so the banner can't flash at full strength before
        // its fade-in begins.
        for (eng::Entity line : eng::children_of(world, root))
            EXPECT_FLOAT_EQ(world.get<eng::ui::TextColor>(line)->color.a, 0.0f);
        EXPECT_FLOAT_EQ(world.get<ew::Banner>(root)->hold, 0.9f);
    }
}

// Gives one inner list per banner, with its lines in child order, so front() is the upper line and
// back() the lower.
std::vector<std::vector<std::string>> banners_on_screen(eng::World& world) {
    std::vector<std::vector<std::string>> out;
    for (eng::Entity e : world.query<eng::Entity, eng::With<ew::Banner>>().entities())
        out.push_back(ui_test::texts_under(world, e));
    return out;
}

// The shipped level 0 with a boss record added to its first enemy type.
class WaveBannerSystem : public ::testing::Test {
protected:
    ui_test::UiTestApp game;
    std::uint64_t waves = 0;

    void SetUp() override {
        game.perform(ew::UiAction::PlayLevel{0});
        game.frames(2);
        auto& battle = game.world().resource<ew::SimResource>();
        // The config is held through a shared pointer, so a copy is edited and swapped in, leaving
        // the original unchanged for its other holders.
        auto config = std::make_shared<ew::sim::GameConfig>(*battle.config);
        config->enemies[0].boss = ew::sim::BossConfig{};
        config->enemies[0].boss->title = "The Ashen King";
        battle.config = config;
        waves = config->levels[battle.level].waves.size();
    }
    // Replaces whatever the battle had pending, so the update sees the given events and not
    // leftovers from setup.
    void frame_with(std::vector<ew::sim::SimEvent> events) {
        // Laid into the battle's pending events: the bridge hands them to this frame's list.
        game.world().resource<ew::SimResource>().events = std::move(events);
        game.app.update();
    }
    static ew::sim::SimEvent wave_started(std::uint64_t wave) {
        ew::sim::SimEvent e;
        e.payload = ew::sim::SimEvent::WaveStarted{wave};
        return e;
    }
    static ew::sim::SimEvent spawned(std::uint64_t type) {
        ew::sim::SimEvent e;
        // The second value is the index into the config's enemies, which decides whether a boss
        // record is found.
        e.payload = ew::sim::SimEvent::EnemySpawned{1, type};
        return e;
    }
};

TEST_F(WaveBannerSystem, WaveAndBossInOneFrameBothShow) {
    frame_with({wave_started(0), spawned(0)});
    const auto shown = banners_on_screen(game.world());
    ASSERT_EQ(shown.size(), 2u);
    // A normal wave puts its big text first, while the boss title comes second, hence front() here
    // and back() below.
    EXPECT_EQ(shown[0].front(), "WAVE 1");
    EXPECT_EQ(shown[1].back(), "The Ashen King");
}

TEST_F(WaveBannerSystem, LaterBossReplacesTheWaveBannerAndOtherEventsChangeNothing) {
    frame_with({wave_started(0)});
    frame_with({spawned(1)}); // no boss record: the wave banner stays
    ASSERT_EQ(banners_on_screen(game.world()).size(), 1u);
    // Unlike the case above, the boss comes a frame after the wave, so its banner takes the older
    // one's place.
    frame_with({spawned(0)});
    const auto shown = banners_on_screen(game.world());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].back(), "The Ashen King");
}

TEST_F(WaveBannerSystem, LastWaveGetsTheFinalBannerAndBannersGoWithTheBattle) {
    // The count was read from the level in SetUp, so this stays the last wave however many the
    // level has.
    frame_with({wave_started(waves - 1)});
    const auto shown = banners_on_screen(game.world());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].back(), "FINAL WAVE");
    game.perform(ew::UiAction::MainMenu{});
    game.frames(2);
    EXPECT_TRUE(banners_on_screen(game.world()).empty());
}

TEST_F(WaveBannerSystem, ABannerStillShownGoesWithItsLevel) {
    frame_with({wave_started(0)});
    ASSERT_EQ(banners_on_screen(game.world()).size(), 1u);
    // The check follows with no extra frames, so the banner must go with the restart itself and
    // not through its own timeline.
    game.perform(ew::UiAction::RestartLevel{}); // long before the banner would have faded
    EXPECT_TRUE(banners_on_screen(game.world()).empty());
}

} // namespace
