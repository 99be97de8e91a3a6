#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

#include "bake_signals.hpp"
#include "ew/core/arith.hpp"
#include "ew/terrain/byte_rounding.hpp"
#include "ew/terrain/surface_maps.hpp"
#include "shape_fixtures.hpp"

namespace ew::terrain {
namespace {

// A board with a road, a pool and the margin beyond it.
TerrainShape sample_board(std::uint8_t liquid) {
    return drawn_shape({"......", "S####G", "..XX..", "..XX.."}, liquid, 2.0f);
}

// A coarse window over part of the board and its margin: a few thousand texels, fast enough
// for the sanitizer build.
SurfaceMapGeometry coarse_window() {
    return {96, 40, -10.0f, -6.0f, 24.0f, 10.0f};
}

TEST(SurfaceMapGeometry, TexelCountsAndCoveredRectangle) {
    struct Case {
        const char* name;
        float half_width, half_depth;
        std::uint32_t width, rows;
    } cases[] = {
        {"8 x 8 board", 8, 8, 2176, 2176},
        {"wide board hits the cap on one axis", 30, 8, 4096, 2176},
        {"largest shipped level", 24, 16, 4096, 3200},
        {"degenerate board still has its margin", 0, 0, 1152, 1152},
    };
    for (const auto& c : cases) {
        TerrainShape s;
        s.half_width = c.half_width;
        s.half_depth = c.half_depth;
        const SurfaceMapGeometry g = surface_map_geometry(s);
        EXPECT_EQ(g.width, c.width) << c.name;
        EXPECT_EQ(g.rows, c.rows) << c.name;
        EXPECT_EQ(g.min_x, -9.0f - c.half_width) << c.name;
        EXPECT_EQ(g.size_z, 2.0f * (c.half_depth + 9.0f)) << c.name;
    }
    TerrainShape broken;
    broken.half_width = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(surface_map_geometry(broken).width, 0u);
}

TEST(BandSplit, RowsPerBandAndBandCount) {
    struct Case {
        std::uint32_t rows, threads, per_band, bands;
    } cases[] = {
        {2176, 12, 182, 12}, {2176, 1, 2176, 1}, {2176, 4, 544, 4}, {10, 4, 3, 4},
        {9, 4, 3, 3},        {3, 8, 1, 3},       {5, 0, 5, 1},
    };
    for (const auto& c : cases) {
        const auto split = split_into_bands(c.rows, c.threads);
        ASSERT_TRUE(split.ok());
        EXPECT_EQ(split->rows_per_band, c.per_band) << c.rows << "/" << c.threads;
        EXPECT_EQ(split->bands, c.bands) << c.rows << "/" << c.threads;
    }
    // 2176 rows on 12 threads: the last band is 174 rows long.
    EXPECT_EQ(2176 - 11 * 182, 174);
    const auto empty = split_into_bands(0, 4);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().kind, BakeErrorKind::EmptyMap);
    EXPECT_GE(bake_thread_count(), 1u);
}

TEST(BakeProgress, ValuesWrittenByTheWorkersAndTheNormalPass) {
    EXPECT_EQ(row_progress(0, 2176), 0u);
    EXPECT_EQ(row_progress(1, 2176), 0u);
    EXPECT_EQ(row_progress(3, 2176), 1u);
    EXPECT_EQ(row_progress(2176, 2176), 850u);
    EXPECT_EQ(row_progress(4000000000u, 4000000000u), 850u); // the product needs 64 bits
    const std::uint32_t normal_rows[] = {0, 64, 128, 2112};
    const std::uint32_t expected[] = {850, 853, 857, 976};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(normal_pass_progress(normal_rows[i], 2176), expected[i]) << normal_rows[i];
    EXPECT_LT(normal_pass_progress(2175, 2176), 980u);
}

TEST(RunInBands, EveryRowRunsOnceAndProgressEndsAt850) {
    for (std::uint32_t threads : {1u, 3u, 8u}) {
        Signals sig;
        std::vector<std::atomic<int>> runs(101);
        const auto done = run_in_bands(101, threads, sig.control(), [&](std::uint32_t r) { runs[r]++; });
        ASSERT_TRUE(done.ok()) << threads;
        for (const auto& n : runs)
            EXPECT_EQ(n.load(), 1);
        EXPECT_EQ(sig.progress.load(), 850u);
    }
}

// The smaller mip levels of a block are made by the thread that baked it, right after its
// rows, and one thread's progress must climb row by row.
TEST(RunInBands, EachBlockGoesWholeToOneThreadInRowOrder) {
    const std::uint32_t rows = 10 * kRowsPerBlock + 5;
    for (std::uint32_t threads : {1u, 3u, 8u}) {
        Signals sig;
        std::vector<std::thread::id> thread_of(rows);
        std::vector<std::uint32_t> turn(rows);
        std::atomic<std::uint32_t> turns{0};
        const auto done = run_in_bands(rows, threads, sig.control(), [&](std::uint32_t r) {
            thread_of[r] = std::this_thread::get_id();
            turn[r] = turns.fetch_add(1);
            if (r % 3 == 0) // uneven rows, so that the threads drift apart
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        });
        ASSERT_TRUE(done.ok()) << threads;
        for (std::uint32_t r = 1; r < rows; ++r) {
            if (threads == 1) {
                EXPECT_EQ(turn[r], r);
            }
            if (r % kRowsPerBlock == 0)
                continue;
            EXPECT_EQ(thread_of[r], thread_of[r - 1]) << "row " << r << " on " << threads << " threads";
            EXPECT_GT(turn[r], turn[r - 1]) << "row " << r << " on " << threads << " threads";
        }
    }
}

TEST(RunInBands, CancelStopsWithinARow) {
    Signals sig;
    int rows_run = 0;
    const auto done = run_in_bands(50, 1, sig.control(), [&](std::uint32_t r) {
        ++rows_run;
        if (r == 5)
            sig.cancel.store(true);
    });
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, BakeErrorKind::Cancelled);
    EXPECT_EQ(rows_run, 6);
    EXPECT_EQ(sig.progress.load(), row_progress(6, 50));
}

TEST(RunInBands, AWorkerFailureComesBackAsAnErrorAfterAllBandsEnd) {
    Signals sig;
    std::atomic<int> rows_run{0};
    const auto done = run_in_bands(400, 4, sig.control(), [&](std::uint32_t r) {
        if (r == 150)
            throw std::runtime_error("texel buffer lost");
        rows_run++;
    });
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().kind, BakeErrorKind::WorkerFailed);
    EXPECT_NE(done.error().message.find("texel buffer lost"), std::string::npos);
    EXPECT_LT(rows_run.load(), 400);
}

TEST(NormalMap, FlatReliefAndEdgeColumns) {
    Signals sig;
    const SurfaceMapGeometry g{4, 3, 0.0f, 0.0f, 4.0f, 3.0f};
    const auto flat = normal_map_bytes(std::vector<float>(12, 0.7f), g, sig.control());
    ASSERT_TRUE(flat.ok());
    // Two bytes a texel, x and y of the unit normal: straight up is 128, 128 (z is rebuilt).
    ASSERT_EQ(flat->size(), 12u * 2u);
    for (std::size_t i = 0; i < flat->size(); i += 2)
        EXPECT_EQ((std::vector<std::uint8_t>(flat->begin() + i, flat->begin() + i + 2)),
                  (std::vector<std::uint8_t>{128, 128}));
    // A relief rising by 50 per column: inner columns see 100 over two spacings, the edge
    // columns only 50 over the same two spacings, so they tilt half as much.
    std::vector<float> slope(12);
    for (std::size_t i = 0; i < 12; ++i)
        slope[i] = 50.0f * static_cast<float>(i % 4);
    const auto tilted = normal_map_bytes(slope, g, sig.control());
    ASSERT_TRUE(tilted.ok());
    const auto red = [&](std::uint32_t c) { return (*tilted)[c * 2]; };
    EXPECT_EQ(red(1), red(2));
    EXPECT_LT(red(1), red(0));
    EXPECT_EQ(red(0), red(3));
    EXPECT_LT(red(1), 128);
    // The z the shader rebuilds from x and y is the unit normal's: the relief rises 100 over
    // two spacings of 1 at the inner columns, a slope of 50 scaled by 0.01 x -2.2.
    const float x = (*tilted)[2] / 127.5f - 1.0f, y = (*tilted)[3] / 127.5f - 1.0f;
    const float gradient = 50.0f * 0.01f * -2.2f;
    EXPECT_NEAR(std::sqrt(1.0f - x * x - y * y), 1.0f / std::sqrt(gradient * gradient + 1.0f), 0.01f);
    // The pass writes 850 + r × 130 / rows after row 0 only (the next would be row 64).
    EXPECT_EQ(sig.progress.load(), 850u);
}

TEST(SrgbByte, TransferFunction) {
    struct Case {
        float v;
        std::uint8_t byte;
    } cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.0031308f, 10}, {0.5f, 188}, {1.0f, 255}, {7.0f, 255}};
    for (const auto& c : cases)
        EXPECT_EQ(srgb_byte(c.v), c.byte) << c.v;
    EXPECT_EQ(srgb_byte(std::numeric_limits<float>::quiet_NaN()),
              srgb_byte(std::numeric_limits<float>::quiet_NaN()));
}

// The maps' byte conversion must equal rounding half away from zero and clamping, including at
// every half and whole step, where a shortcut such as adding 0.5 and truncating goes wrong.
TEST(RoundedByte, EqualsClampedRoundingAtEveryHalfAndWholeStep) {
    const auto reference = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(round_sat<std::int32_t>(v), 0, 255));
    };
    for (int step = -4; step <= 2 * 257; ++step) {
        float v = static_cast<float>(step) * 0.5f;
        for (int i = 0; i < 40; ++i)
            v = std::nextafter(v, -1000.0f);
        for (int i = 0; i < 80; ++i, v = std::nextafter(v, 1000.0f))
            ASSERT_EQ(rounded_byte(v), reference(v)) << v;
    }
    const float specials[] = {0.49999997f,
                              -0.0f,
                              1e-45f,
                              1e9f,
                              -1e9f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (const float v : specials)
        EXPECT_EQ(rounded_byte(v), reference(v)) << v;
}

TEST(SurfaceMaps, SameBytesOnOneAndOnEightThreads) {
    const TerrainShape shape = sample_board(1);
    const ThemePalette palette = theme_palette("sunken");
    Signals one, eight;
    const auto a = bake_surface_maps_over(coarse_window(), shape, palette, "sunken", one.control(), 1);
    const auto b = bake_surface_maps_over(coarse_window(), shape, palette, "sunken", eight.control(), 8);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a->color_map.mips.bytes, b->color_map.mips.bytes);
    EXPECT_EQ(a->normal_map.mips.bytes, b->normal_map.mips.bytes);
    ASSERT_TRUE(a->glow_map && b->glow_map);
    EXPECT_EQ(a->glow_map->mips.bytes, b->glow_map->mips.bytes);
    EXPECT_EQ(a->origin, (std::array<float, 2>{-10.0f, -6.0f}));
    EXPECT_EQ(a->size, (std::array<float, 2>{24.0f, 10.0f}));
    EXPECT_EQ(a->color_map.width, 96u);
    EXPECT_EQ(a->color_map.height, 40u);
    // The last progress value is the normal pass's, below 980.
    EXPECT_GE(one.progress.load(), 850u);
    EXPECT_LT(one.progress.load(), 980u);
}

// The workers make the smaller levels of their blocks of rows as they go, and the rows whose
// sources straddle two blocks once every block is done: on any thread count, every baked chain
// must be the mip chain of its own level 0.
TEST(SurfaceMaps, EveryChainIsTheMipChainOfItsLevelZero) {
    const TerrainShape shape = sample_board(1);
    const ThemePalette palette = theme_palette("sunken");
    // 95 x 41 in blocks of 16 rows: levels 1 to 4 lie inside their blocks, level 5's one row
    // averages two blocks, and the last block is short with an odd row left over. A single row
    // or column keeps one side at 1 all the way.
    const SurfaceMapGeometry windows[] = {{95, 41, -10.0f, -6.0f, 24.0f, 10.0f},
                                          {7, 1, -10.0f, -6.0f, 24.0f, 10.0f},
                                          {1, 9, -10.0f, -6.0f, 24.0f, 10.0f}};
    for (const SurfaceMapGeometry& g : windows) {
        for (const std::uint32_t threads : {1u, 2u, 4u, 8u}) {
            Signals sig;
            const auto maps = bake_surface_maps_over(g, shape, palette, "sunken", sig.control(), threads);
            ASSERT_TRUE(maps.ok()) << threads;
            ASSERT_TRUE(maps->glow_map);
            for (const MapImage* map : {&maps->color_map, &maps->normal_map, &*maps->glow_map}) {
                const auto& bytes = map->mips.bytes;
                const std::size_t level0 = std::size_t(g.width) * g.rows * texel_bytes(map->mips.texels);
                const std::vector<std::uint8_t> base(bytes.begin(), bytes.begin() + level0);
                EXPECT_EQ(bytes, build_mip_chain(g.width, g.rows, base, map->mips.texels).bytes)
                    << g.width << " x " << g.rows << " on " << threads << " threads";
                EXPECT_EQ(map->mips.levels, mip_level_count(g.width, g.rows));
            }
        }
    }
}

TEST(SurfaceMaps, GlowMapOnlyForPalettesWithAGlowColour) {
    const TerrainShape shape = sample_board(0);
    struct Case {
        const char* theme;
        bool glow_map;
    } cases[] = {{"verdant", false}, {"desert", false}, {"crystal", true}, {"void", true}};
    for (const auto& c : cases) {
        Signals sig;
        const auto maps =
            bake_surface_maps_over(coarse_window(), shape, theme_palette(c.theme), c.theme, sig.control(), 2);
        ASSERT_TRUE(maps.ok()) << c.theme;
        EXPECT_EQ(maps->glow_map.has_value(), c.glow_map) << c.theme;
        const auto& bytes = maps->color_map.mips.bytes;
        for (std::size_t i = 3; i < 96 * 40 * 4; i += 4)
            ASSERT_EQ(bytes[i], 255) << c.theme;
    }
}

TEST(SurfaceMaps, RefusedAndCancelledBakes) {
    const TerrainShape shape = sample_board(0);
    const ThemePalette palette = theme_palette("verdant");
    Signals sig;
    const auto empty =
        bake_surface_maps_over({0, 10, 0, 0, 1, 1}, shape, palette, "verdant", sig.control(), 2);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error().kind, BakeErrorKind::EmptyMap);
    TerrainShape broken = shape;
    broken.half_width = std::numeric_limits<float>::infinity();
    const auto unbounded = bake_surface_maps(broken, palette, "verdant", sig.control(), 2);
    ASSERT_FALSE(unbounded.ok());
    EXPECT_EQ(unbounded.error().kind, BakeErrorKind::BadRectangle);

    Signals cancelled;
    cancelled.cancel.store(true);
    const auto stopped = bake_surface_maps(shape, palette, "verdant", cancelled.control(), 4);
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().kind, BakeErrorKind::Cancelled);
    EXPECT_EQ(cancelled.progress.load(), 0u);
}

} // namespace
} // namespace ew::terrain
