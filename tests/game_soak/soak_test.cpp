// A long session in the real game: level after level at the top game speed in a small hidden
// window, each played by its balance build script and left through the menus as a player would.
// Every outcome must be the one the headless harness predicts for the same level, difficulty and
// script. Memory is measured on the result screen after each level, where the battle just won or
// lost still stands behind it; the first level is played twice more at the end, so the first and
// the last readings are of the same battle at its end. After the last level resident memory must
// be within a tenth of what it was after the first (no leak across level changes: what a level
// builds goes when the next one replaces it, and the renderer's compiled programs of looks no
// longer drawn go too), and the last visit must hold what the one before it held: the same number
// of meshes, materials and images in every asset store and resident memory within a tenth. Each
// reading is the least over a few frames of the result screen (see least_memory_over_frames).
//
// Not at the level select: going back there starts a fresh copy of the level behind the menu,
// whose ground is baked and uploaded anew, and software GL frees the textures of the copy it
// replaces only once it reuses the batches of work that last drew them, which a light menu frame
// may never do: a reading there swings by one copy of the level's ground maps (some seventy
// megabytes for the first level), by how busy the cores were when the battle ended.
//
// Every level is played once at normal before memory is first measured (a warm-up at longer
// frames), so what the session keeps for good as it first meets a level's enemies, towers and
// looks is made by then: each enemy kind's model and its tinted materials, the towers' parts and
// the icons once drawn, the level select's marks for the levels won, the entity tables' widest
// extent. Without the warm-up that is some twenty megabytes over the first pass. A level that
// leaked would still add its share after each of the many levels that follow the first
// measurement.
//
// By default every level is played at normal and the first level at every difficulty;
// EW_SOAK_FULL=1 plays every level at every difficulty.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "asset_store_counts.hpp"
#include "battle/sim_bridge.hpp"
#include "battle_harness.hpp"
#include "eng/app/state.hpp"
#include "eng/time/time.hpp"
#include "eng/ui/ui_components.hpp"
#include "real_game.hpp"
#include "script_runner.hpp"
#include "session_memory.hpp"
#include "shipped_data.hpp"
#include "state/battle_resources.hpp"
#include "state/game_speed.hpp"
#include "visuals/terrain/terrain_bake_systems.hpp"

namespace {

using ew::sim::BattleOutcome;
using ew::sim::Difficulty;
using ew::sim::balance::ScriptRunner;

// The build script playing the current battle; none between battles.
struct SoakScript {
    std::optional<ScriptRunner> runner;
};

// Right after each fixed battle step, as the harness does after each of its steps.
void follow_build_script(eng::Res<eng::State<ew::GameState>> state, eng::ResMut<ew::SimResource> battle,
                         eng::ResMut<SoakScript> script) {
    if (state->current == ew::GameState::Gameplay && script->runner)
        script->runner->advance(*battle);
}

struct SoakRun {
    std::uint64_t level = 0;
    Difficulty difficulty = 1;
    bool warm_up = false; // played before memory is first measured
};

std::vector<SoakRun> soak_runs(std::uint64_t levels, bool full) {
    // Every level once at normal before anything is measured, so what the session keeps for good
    // as it first meets a level's enemies, towers and looks is made by then.
    std::vector<SoakRun> runs;
    for (std::uint64_t level = 0; level < levels; ++level)
        runs.push_back(SoakRun{level, 1, true});
    const std::size_t first = runs.size();
    for (std::uint64_t level = 0; level < levels; ++level)
        for (Difficulty d = 0; d < 3; ++d)
            if (full || d == 1 || level == 0)
                runs.push_back(SoakRun{level, d});
    // The first twice again, so memory is compared between visits of the same scene once the
    // whole session has been played.
    runs.push_back(runs[first]);
    runs.push_back(runs[first]);
    return runs;
}

const char* outcome_name(BattleOutcome outcome) {
    switch (outcome) {
    case BattleOutcome::Victory:
        return "victory";
    case BattleOutcome::Defeat:
        return "defeat";
    case BattleOutcome::Running:
        break;
    }
    return "running";
}

double megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

using asset_counts::StoreCounts;

ew::GameState current_state(eng::World& w) {
    return w.resource<const eng::State<ew::GameState>>().current;
}

TEST(SessionMemory, ReadsTheResidentPagesOfAStatmLine) {
    std::uint64_t pages = 0;
    EXPECT_TRUE(soak::parse_statm_resident("52345 1234 321 12 0 4567 0", pages));
    EXPECT_EQ(pages, 1234u);
    for (const char* bad : {"", "52345", "52345 ", "x 1234", "52345 y"})
        EXPECT_FALSE(soak::parse_statm_resident(bad, pages)) << '"' << bad << '"';
    EXPECT_GT(soak::resident_bytes(), 0u);
    EXPECT_TRUE(soak::within_fraction(1000, 1100, 0.1));
    EXPECT_TRUE(soak::within_fraction(1000, 900, 0.1));
    EXPECT_FALSE(soak::within_fraction(1000, 1101, 0.1));
    EXPECT_FALSE(soak::within_fraction(1000, 899, 0.1));
}

TEST(SessionMemory, SplitsAnSmapsListingByWhatEachMappingHolds) {
    struct Case {
        const char* name;
        const char* smaps;
        soak::ResidentParts parts;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"one of each kind",
         "55b1-55b2 r-xp 00000000 08:01 1234   /usr/bin/game\n"
         "Size:   8 kB\n"
         "Rss:    4 kB\n"
         "55c0-55c8 rw-p 00000000 00:00 0      [heap]\n"
         "Rss:   16 kB\n"
         "7f00-7f10 rw-p 00000000 00:00 0 \n"
         "Rss:   32 kB\n"
         "7ffd-7ffe rw-p 00000000 00:00 0      [stack]\n"
         "Rss:    8 kB\n",
         {16 * 1024, 32 * 1024, 4 * 1024}},
        // Fields other than Rss (Pss counts the same pages again) and unreadable values add nothing.
        {"other fields",
         "7f00-7f10 rw-p 00000000 00:00 0\n"
         "Pss:   32 kB\n"
         "Rss:   x kB\n"
         "Rss:   12 kB\n",
         {0, 12 * 1024, 0}},
        {"names with spaces",
         "7f00-7f10 r--p 00000000 08:01 99 /tmp/a b (deleted)\nRss: 2 kB\n",
         {0, 0, 2048}},
        {"no trailing newline", "55c0-55c8 rw-p 00000000 00:00 0 [heap]\nRss: 1 kB", {1024, 0, 0}},
    };
    for (const Case& c : cases) {
        const soak::ResidentParts got = soak::resident_parts_of_smaps(c.smaps);
        EXPECT_EQ(got.heap, c.parts.heap) << c.name;
        EXPECT_EQ(got.anonymous, c.parts.anonymous) << c.name;
        EXPECT_EQ(got.files, c.parts.files) << c.name;
    }
    const soak::ResidentParts now = soak::resident_parts();
    EXPECT_GT(now.files, 0u) << "the test program itself is a mapped file";
}

// The level select, shown as after a result screen; a level left while its ground was still
// baking finishes that first.
void to_level_select(eng::App& app) {
    eng::World& w = app.world();
    ew::apply_ui_action(w, ew::UiAction::LevelSelect{});
    for (int k = 0; k < 5; ++k)
        app.update();
    while (w.has_resource<ew::EnvironmentBuild>())
        app.update();
}

struct MemoryReading {
    std::uint64_t rss = 0;
    struct mallinfo2 heap {};
    soak::ResidentParts parts;
};

// The least resident memory over `frames` frames of the screen now shown, each frame finished
// and the memory freed handed back (what is measured is what the session still holds, not the
// heap's high-water mark). The software GL driver keeps what it binned for a large frame, some
// thirty megabytes for the battle standing behind the screen, in one of its slots for frames in
// flight until it reuses that slot: a single reading swings by that much from one frame to the
// next. What the session holds, a leak among it, is in every reading.
MemoryReading least_memory_over_frames(eng::App& app, int frames) {
    eng::World& w = app.world();
    MemoryReading least;
    for (int k = 0; k < frames; ++k) {
        if (k > 0)
            app.update();
        w.resource<const eng::RenderDevice>().renderer->finish();
        malloc_trim(0);
        const std::uint64_t rss = soak::resident_bytes();
        if (k == 0 || rss < least.rss)
            least = MemoryReading{rss, mallinfo2(), soak::resident_parts()};
    }
    return least;
}

// Nearly three frames in four find a slot holding: sixteen frames find the slots free at least
// once in all but about one reading in two hundred.
constexpr int readings_per_level = 16;

// How much real time each frame stands for (the clock's longest step widened to match): the
// battle moves four times as far at the top game speed.
void set_frame_length(eng::World& w, eng::Duration length) {
    w.resource<eng::VirtualTime>().max_delta = length;
    w.insert_resource(eng::TimeSource::manual(length));
}

constexpr eng::Duration frame_seconds = std::chrono::seconds(2);
// The warm-up's frames are twice as long: it has only to show every level's battle once,
// and the fixed battle steps are the same whatever a frame stands for.
constexpr eng::Duration warm_up_frame_seconds = std::chrono::seconds(4);

// Resident memory should follow what the session holds. On software GL the renderer has the
// allocator keep what is freed (the rasteriser's binned triangles come and go every frame), and
// threads other than the main one allocate from arenas of their own, whose free end then stays
// resident: tens of megabytes after a large level, in whichever arena that level's work landed,
// which moves a reading by as much as a leak would. Handing freed memory back promptly takes
// that out (the frames cost more, which the soak does not measure); memory still held counts as
// before.
void hand_back_freed_memory_promptly() {
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

TEST(Soak, EveryLevelPlaysAsTheHarnessPredictsWithoutGrowingMemory) {
    std::string error;
    const auto config = ew::sim::balance::shipped_config(&error);
    ASSERT_NE(config, nullptr) << error;
    const std::uint64_t levels = config->levels.size();

    eng::App app;
    if (const std::string skip = real_game::open(app, 320, 180, levels); !skip.empty())
        GTEST_SKIP() << skip;
    hand_back_freed_memory_promptly(); // after the renderer has set the allocator up
    eng::World& w = app.world();
    w.insert_resource(SoakScript{});
    app.add_systems(eng::FixedUpdate, ENG_SYSTEM(follow_build_script)).after(ew::step_simulation);
    // The top game speed, chosen as a player does. Each frame then stands for two seconds of
    // real time, so the battle moves eight seconds a frame whatever the renderer costs: a player
    // on a very slow machine, and a soak of a few minutes on eight cores.
    while (w.resource<const ew::GameSpeed>().value != 4.0f)
        ew::apply_ui_action(w, ew::UiAction::CycleSpeed{});
    set_frame_length(w, frame_seconds);
    app.update();

    const bool full = std::getenv("EW_SOAK_FULL") != nullptr;
    to_level_select(app);
    const std::vector<SoakRun> runs = soak_runs(levels, full);
    const std::size_t first_measured = static_cast<std::size_t>(
        std::find_if(runs.begin(), runs.end(), [](const SoakRun& r) { return !r.warm_up; }) - runs.begin());
    std::uint64_t first_rss = 0;
    std::uint64_t settled_rss = 0;
    std::uint64_t last_rss = 0;
    StoreCounts settled_assets;
    StoreCounts last_assets;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SoakRun run = runs[i];
        const auto clock_start = std::chrono::steady_clock::now();
        const std::string name = ew::sim::balance::build_script_name(run.level, false);
        auto script = ew::sim::balance::parse_build_script(ew::sim::balance::build_script_text(name));
        ASSERT_TRUE(script.ok()) << name << ": " << script.error();
        const auto predicted =
            ew::sim::balance::play_level(config, run.level, run.difficulty, script.value());

        const eng::Duration frame_length = run.warm_up ? warm_up_frame_seconds : frame_seconds;
        set_frame_length(w, frame_length);
        const float battle_per_frame = 4.0f * std::chrono::duration<float>(frame_length).count();
        const int frame_limit =
            static_cast<int>(ew::sim::balance::battle_time_limit / battle_per_frame) + 150;
        ew::apply_ui_action(w, ew::UiAction::SetDifficulty{run.difficulty});
        ew::apply_ui_action(w, ew::UiAction::PlayLevel{run.level});
        ASSERT_EQ(w.resource<const ew::SimResource>().level, run.level);
        EXPECT_EQ(w.resource<const ew::SimResource>().difficulty, run.difficulty);
        EXPECT_EQ(w.resource<const eng::VirtualTime>().relative_speed(), 4.0) << "the speed carries over";
        ScriptRunner& runner =
            w.resource<SoakScript>().runner.emplace(ScriptRunner{script.value(), 0, 0, {}, {}});
        runner.open(w.resource<ew::SimResource>());

        int frames = 0;
        for (; frames < frame_limit; ++frames) {
            app.update();
            const ew::GameState state = current_state(w);
            if (state == ew::GameState::Victory || state == ew::GameState::GameOver)
                break;
        }
        const ew::sim::Sim& battle = w.resource<const ew::SimResource>();
        const BattleOutcome played = battle.outcome;
        const std::int32_t lives = battle.lives;
        const float seconds = battle.elapsed;
        const std::vector<std::string> script_errors = runner.errors;
        w.resource<SoakScript>().runner.reset();
        // A moment of the result screen, where memory is read, then back to the level select,
        // where the next level is chosen.
        for (int k = 0; k < 5; ++k)
            app.update();
        if (i + 1 == runs.size()) {
            const auto shown = real_game::window_pixels(w);
            ASSERT_TRUE(shown.ok()) << shown.error();
            EXPECT_TRUE(real_game::save_png(shown.value(), "game_soak", "last_result_320x180.png"));
        }
        const MemoryReading reading = least_memory_over_frames(app, run.warm_up ? 1 : readings_per_level);
        to_level_select(app);
        const std::uint64_t rss = reading.rss;
        const struct mallinfo2& heap = reading.heap;
        const soak::ResidentParts& parts = reading.parts;
        const asset_counts::StoreBytes held = asset_counts::store_bytes(w);
        std::printf("soak-heap: in use %.1f MB, free %.1f MB, mmapped %.1f MB; resident in the heap %.1f MB, "
                    "anonymous %.1f MB, files %.1f MB; meshes %.1f MB, images %.1f MB; %zu programs\n",
                    megabytes(heap.uordblks), megabytes(heap.fordblks), megabytes(heap.hblkhd),
                    megabytes(parts.heap), megabytes(parts.anonymous), megabytes(parts.files),
                    megabytes(held.meshes), megabytes(held.images),
                    w.resource<const eng::RenderDevice>().renderer->program_count());
        if (i == first_measured)
            first_rss = rss;
        const StoreCounts assets = asset_counts::store_counts(w);
        if (i + 2 == runs.size()) {
            settled_rss = rss;
            settled_assets = assets;
        }
        last_rss = rss;
        last_assets = assets;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count();
        std::printf("soak:%s level %2llu difficulty %u: %-7s (harness %-7s) lives %d (harness %d), "
                    "%.0f s of battle in %d frames, %.1f s wall, %.1f MB resident, %s, %zu entities "
                    "(%zu UI nodes, %zu meshes drawn)\n",
                    run.warm_up ? " warm-up," : "", static_cast<unsigned long long>(run.level + 1),
                    unsigned{run.difficulty}, outcome_name(played), outcome_name(predicted.outcome), lives,
                    predicted.lives, static_cast<double>(seconds), frames, wall, megabytes(rss),
                    asset_counts::describe(assets).c_str(), w.entity_count(),
                    w.query<eng::Entity, eng::With<eng::ui::ComputedNode>>().count(),
                    w.query<eng::Entity, eng::With<eng::Mesh3d>>().count());
        std::fflush(stdout);

        const std::string which =
            name + " at difficulty " + std::to_string(run.difficulty) + (run.warm_up ? " (warm-up)" : "");
        EXPECT_NE(played, BattleOutcome::Running) << which << ": undecided after " << frames << " frames";
        EXPECT_EQ(played, predicted.outcome) << which;
        EXPECT_EQ(lives, predicted.lives) << which;
        EXPECT_EQ(seconds, predicted.seconds) << which;
        EXPECT_EQ(script_errors, predicted.script_errors) << which;
    }

    std::printf(
        "soak: %zu levels measured; resident %.1f MB after the first, %.1f MB after the whole session and "
        "%.1f MB after the first once more\n",
        runs.size() - first_measured, megabytes(first_rss), megabytes(settled_rss), megabytes(last_rss));
    std::printf("soak: resident after the last level is %+.1f %% of after the first\n",
                100.0 * (static_cast<double>(last_rss) / static_cast<double>(first_rss) - 1.0));
    EXPECT_TRUE(soak::within_fraction(first_rss, last_rss, 0.1))
        << "resident memory went from " << megabytes(first_rss) << " MB after the first level to "
        << megabytes(last_rss) << " MB after the last";
    EXPECT_EQ(last_assets, settled_assets)
        << "the first level played again holds " << asset_counts::describe(last_assets) << " where it held "
        << asset_counts::describe(settled_assets);
    EXPECT_TRUE(soak::within_fraction(settled_rss, last_rss, 0.1))
        << "resident memory went from " << megabytes(settled_rss) << " MB to " << megabytes(last_rss)
        << " MB";
    real_game::close(app);
}

} // namespace
