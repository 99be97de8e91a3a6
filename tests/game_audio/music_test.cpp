/*
 * Checks which music track a battle calls for, how one track fades and how loud it plays, then
 * runs the whole selection system against a clock the test moves by hand. The first tests call the
 * rule functions directly on hand-built battles and tracks. The later ones go through MusicApp: a
 * test changes the game state, advances time in small frames and reads the fade level of each
 * living player. A player that fades to silence disappears, so the set of levels also tells how
 * many players exist.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "audio/music.hpp"
#include "eng/app/app.hpp"
#include "ew_sim/fixtures.hpp"

namespace ew {
namespace {

// The splitter is appended after the fixture's own enemies and its death spawn is what sets it
// apart. The table below refers to it as enemy type 1, so its place in the list matters.
sim::Sim battle_with_waves(std::size_t waves) {
    sim::GameConfig config = sim::testing::basic_config();
    config.enemies.push_back(sim::testing::make_enemy("splitter"));
    config.enemies.back().on_death_spawn = sim::DeathSpawn{};
    config.levels[0].waves.assign(waves, sim::testing::wave_of({sim::testing::group("grunt", 1, 1.0f)}));
    return sim::testing::make_sim(config);
}

sim::SimEnemy standing(std::uint64_t type, float health = 10.0f) {
    sim::SimEnemy e;
    e.enemy_type = type;
    e.health = health;
    return e;
}

TEST(Music, WantedTrackTable) {
    sim::Sim idle = battle_with_waves(5);
    sim::Sim fighting = idle;
    fighting.enemies.push_back(standing(0));
    sim::Sim dead_only = idle;
    dead_only.enemies.push_back(standing(0, 0.0f));
    sim::Sim late = fighting;
    late.wave = 3; // 3 + 2 is not below 5: the last two waves
    sim::Sim splitter = fighting;
    splitter.enemies.push_back(standing(1));
    // With two waves, wave + 2 is never below the count, even at wave 0, so an ordinary grunt is
    // enough for boss music.
    sim::Sim short_level = battle_with_waves(2);
    short_level.enemies.push_back(standing(0));

    struct Case {
        GameState state;
        const sim::Sim* battle;
        MusicKind wanted;
    };
    const Case cases[] = {
        {GameState::MainMenu, &fighting, MusicKind::menu},
        {GameState::GameOver, &fighting, MusicKind::build},
        {GameState::Victory, &idle, MusicKind::build},
        {GameState::Gameplay, &idle, MusicKind::build},
        {GameState::Paused, &dead_only, MusicKind::build}, // between waves, also paused
        {GameState::Gameplay, &fighting, MusicKind::battle},
        {GameState::Paused, &fighting, MusicKind::battle},
        {GameState::Gameplay, &late, MusicKind::boss},
        {GameState::Gameplay, &splitter, MusicKind::boss},
        {GameState::Gameplay, &short_level, MusicKind::boss}, // one or two waves: boss throughout
    };
    for (const Case& c : cases)
        EXPECT_EQ(wanted_music(c.state, *c.battle), c.wanted) << int(c.state);
}

TEST(Music, FullLevelHoldsSteadyAndFadesSettleOnTheirTarget) {
    MusicTrack full{1.0f, 1.0f, 1};
    for (int i = 0; i < 5; ++i) {
        // The step is one frame at 60 per second of a fade that moves half a level per second,
        // which makes a full fade last two seconds.
        EXPECT_TRUE(fade_music(full, MusicKind::build, 0.5f / 60.0f));
        EXPECT_EQ(full.current, 1.0f); // never a step below full every other frame
    }
    MusicTrack fading{0.1f, 1.0f, 1};
    EXPECT_TRUE(fade_music(fading, MusicKind::menu, 0.05f));
    EXPECT_FLOAT_EQ(fading.current, 0.05f);
    EXPECT_EQ(fading.target, 0.0f);
    // The frame it reaches silence, it goes.
    EXPECT_FALSE(fade_music(fading, MusicKind::menu, 0.25f));
    EXPECT_EQ(fading.current, 0.0f);
}

TEST(Music, VolumeDucksWhilePaused) {
    EXPECT_FLOAT_EQ(music_volume(1.0f, 0.75f, false), 0.75f * 0.55f);
    EXPECT_FLOAT_EQ(music_volume(1.0f, 0.75f, true), 0.75f * 0.55f * 0.45f);
    EXPECT_EQ(music_volume(0.5f, 0.0f, false), 0.0f);
}

// The music system on a real clock that the test moves by hand.
struct MusicApp {
    eng::App app;
    eng::Duration now{0};

    MusicApp() {
        app.add_plugins(eng::CorePlugins{});
        // The clock captures this, so a MusicApp must stay where it was built; a copy or move
        // would leave the clock reading the old object.
        app.world().insert_resource(eng::TimeSource::custom([this] { return now; }));
        app.init_state(GameState::MainMenu);
        app.insert_resource<SimResource>(battle_with_waves(5));
        app.insert_resource(GameSettings{});
        app.insert_resource(MusicHandles{}); // no files: the players fade in silence
        app.add_systems(eng::Update, ENG_SYSTEM(select_music));
        app.update();
    }
    void run_for(double seconds, double frame = 0.1) {
        // The slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, which
        // would otherwise run an eleventh frame.
        for (double t = 0.0; t < seconds - 1e-9; t += frame) {
            now += eng::seconds_to_duration(frame);
            app.update();
        }
    }
    void enter(GameState state) { app.world().resource<eng::State<GameState>>().current = state; }
    // Fade levels of the players, by track.
    std::multimap<int, float> levels() {
        // A multimap keeps two players of the same track as two entries, so a duplicate player
        // fails the comparison.
        std::multimap<int, float> out;
        for (auto [e, t] : app.world().query<eng::Entity, const MusicTrack>())
            out.emplace(t.track, t.current);
        return out;
    }
};

TEST(Music, CrossFadeTakesTwoSecondsOfRealTime) {
    MusicApp m;
    m.run_for(2.0);
    EXPECT_EQ(m.levels(), (std::multimap<int, float>{{0, 1.0f}}));
    m.enter(GameState::GameOver);
    m.run_for(1.0);
    const auto halfway = m.levels();
    ASSERT_EQ(halfway.size(), 2u);
    // One 0.1 s frame moves a level by 0.05, so the tolerance allows the fade to be one frame
    // early or late.
    EXPECT_NEAR(halfway.find(0)->second, 0.5f, 0.06f);
    EXPECT_NEAR(halfway.find(1)->second, 0.5f, 0.06f);
    m.run_for(1.2);
    EXPECT_EQ(m.levels(), (std::multimap<int, float>{{1, 1.0f}}));
}

TEST(Music, ATrackWantedAgainTakesBackItsFadingPlayer) {
    MusicApp m;
    m.run_for(2.0);
    m.enter(GameState::GameOver); // build
    // After 0.4 s the menu player has dropped only to about 0.8, so it is still there to be taken
    // back.
    m.run_for(0.4);
    m.enter(GameState::MainMenu); // the menu player, part faded, is wanted again
    m.run_for(3.0);
    EXPECT_EQ(m.levels(), (std::multimap<int, float>{{0, 1.0f}})); // one menu player, no copy
}

} // namespace
} // namespace ew
