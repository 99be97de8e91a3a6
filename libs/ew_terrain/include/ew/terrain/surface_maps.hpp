#pragma once
// The terrain's look baked once per level into a colour map, a normal map and an optional glow
// map covering the board and a 9-unit margin. One scoped worker thread per band of rows bakes in
// parallel, each taking small blocks of rows in turn so that all end together, and the same
// workers then derive the normal map, starting on its rows wherever the colour rows around them
// are done. Progress goes to a shared per-mille counter, which only rises during a bake, and a
// cancel flag is checked between rows, so an abandoned bake stops within a row.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/terrain/mip_chain.hpp"
#include "ew/terrain/terrain_shape.hpp"
#include "ew/terrain/theme_palette.hpp"

namespace ew::terrain {

// World units of ground beyond the board's half extents covered by the maps.
inline constexpr float kMapMargin = 9.0f;
inline constexpr float kTexelsPerUnit = 64.0f;
inline constexpr std::uint32_t kMaxMapSide = 4096;

// Where the maps lie and how many texels they have. Texel (c, r) stands for the world point
// ((c + 0.5) / width × size_x + min_x, (r + 0.5) / rows × size_z + min_z).
struct SurfaceMapGeometry {
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    float min_x = 0.0f;
    float min_z = 0.0f;
    float size_x = 0.0f;
    float size_z = 0.0f;
};

// 64 texels per world unit, at most kMaxMapSide a side.
SurfaceMapGeometry surface_map_geometry(const TerrainShape& shape);

struct SurfaceMaps {
    MapImage color_map;               // sRGB, alpha 255
    MapImage normal_map;              // linear: x and y of the unit normal (MipTexels::NormalXy)
    std::optional<MapImage> glow_map; // sRGB; only for palettes with a glow colour
    std::array<float, 2> origin{};    // minimum corner (x, z)
    std::array<float, 2> size{};      // covered size (x, z)
};

enum class BakeErrorKind {
    EmptyMap,          // zero width or zero rows: nothing to cut into bands
    BadRectangle,      // the covered rectangle is not finite
    Cancelled,         // the cancel flag was raised
    WorkerFailed,      // a band's work failed; the others stopped at their next row
    ThreadStartFailed, // the system refused a worker thread
};

struct BakeError {
    BakeErrorKind kind;
    std::string message;
};

// The bake's links to its owner: the per-mille progress shown by the loading screen and the
// flag that abandons the bake.
struct BakeControl {
    std::atomic<std::uint32_t>& progress;
    const std::atomic<bool>& cancel;
};

// One worker per hardware thread, 4 when the count cannot be read.
std::uint32_t bake_thread_count();

struct BandSplit {
    std::uint32_t rows_per_band = 0;
    std::uint32_t bands = 0; // at most the thread count; the last band may be shorter
};

Result<BandSplit, BakeError> split_into_bands(std::uint32_t rows, std::uint32_t threads);

// Progress after `done` finished rows of the workers: 0 to 850.
std::uint32_t row_progress(std::uint32_t done, std::uint32_t rows);
// Progress after normal-pass row `row`: 850 to below 980.
std::uint32_t normal_pass_progress(std::uint32_t row, std::uint32_t rows);

// Rows of a pass are handed out in blocks from a shared counter rather than as one fixed band
// per worker: rows across roads, pools and features cost more than open margin, and a busy
// machine gives its threads unequal shares, so fixed bands end at different times and leave
// cores idle until the last one is done. A block is a power of two rows long and starts on a
// multiple of it, so the first few smaller mip levels of its rows lie inside it.
inline constexpr std::uint32_t kRowsPerBlock = 16;

// Runs row_job for every row on one scoped thread per band of the split, the threads taking
// blocks of rows in turn (one thread takes them in order), and returns once all have ended. A
// block goes whole to one thread, which runs its rows in order. Every finished row advances the
// progress counter. A row job that throws ends its thread's work and makes the others stop at
// their next row; its message comes back as WorkerFailed.
Result<Unit, BakeError> run_in_bands(std::uint32_t rows, std::uint32_t threads, BakeControl control,
                                     const std::function<void(std::uint32_t row)>& row_job);

// The normal map from the relief field, two bytes a texel (MipTexels::NormalXy), its rows
// spread over `threads` bands; x spacing serves both axes.
Result<std::vector<std::uint8_t>, BakeError> normal_map_bytes(const std::vector<float>& relief,
                                                              const SurfaceMapGeometry& geometry,
                                                              BakeControl control, std::uint32_t threads = 1);

// An sRGB-encoded byte of a value clamped to 0..1.
std::uint8_t srgb_byte(float v);

// Bakes the three maps of a level over its whole covered rectangle.
Result<SurfaceMaps, BakeError> bake_surface_maps(const TerrainShape& shape, const ThemePalette& palette,
                                                 std::string_view theme, BakeControl control,
                                                 std::uint32_t threads = bake_thread_count());

// The same over any rectangle and resolution (tests bake small windows of a level).
Result<SurfaceMaps, BakeError> bake_surface_maps_over(const SurfaceMapGeometry& geometry,
                                                      const TerrainShape& shape, const ThemePalette& palette,
                                                      std::string_view theme, BakeControl control,
                                                      std::uint32_t threads);

} // namespace ew::terrain
