#include "ew/terrain/terrain_shape.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include "ew/core/arith.hpp"
#include "ew/terrain/precondition.hpp"
#include "ew/terrain/shading_math.hpp"
#include "ew/terrain/value_noise.hpp"
#include "floor_index.hpp"

namespace ew::terrain {
namespace {

constexpr float kBoardHeight = 0.3f;
// One float step above the nearest float to 4.95: the hills' full-height distance as the
// ground has always been shaped.
const float kHillRamp = std::bit_cast<float>(0x409E6667u);

bool mask_at(const TerrainShape& s, const std::vector<std::uint8_t>& mask, std::int64_t c, std::int64_t r) {
    if (c < 0 || r < 0 || c >= s.width || r >= s.depth)
        return false;
    return mask[static_cast<std::size_t>(c) * s.depth + static_cast<std::size_t>(r)] != 0;
}

// v when it is above 0, else 0 (also for not-a-number): max_f(v, 0) up to the sign of a zero,
// for values that are squared next. Plain compares rather than the maths library's calls: the
// ground's height is asked for every vertex of a ground-hugging effect every frame.
float positive_part(float v) {
    return v > 0.0f ? v : 0.0f;
}

// How far x lies outside [lo, hi] when it lies beyond one end: the larger of lo - x and
// x - hi, a not-a-number side ignored, and 0 when neither is positive; that is
// max_f(max_f(lo - x, x - hi), 0) up to the sign of a zero.
float gap_outside(float below, float above) {
    return positive_part((below > above || above != above) ? below : above);
}

// Per cell, the neighbours outside the mask (see TerrainShape::path_outside).
std::vector<std::uint16_t> outside_neighbours(const TerrainShape& s, const std::vector<std::uint8_t>& mask) {
    std::vector<std::uint16_t> out(mask.size(), 0);
    for (std::int64_t c = 0; c < s.width; ++c)
        for (std::int64_t r = 0; r < s.depth; ++r)
            for (int k = 0; k < 9; ++k)
                if (k != 4 && !mask_at(s, mask, c + k / 3 - 1, r + k % 3 - 1))
                    out[static_cast<std::size_t>(c) * s.depth + static_cast<std::size_t>(r)] |=
                        static_cast<std::uint16_t>(1u << k);
    return out;
}

// Distance from a point in cell (c, r) to the nearest of its neighbours in `outside` (that
// cell's entry of a table like TerrainShape::path_outside). The largest float when there is
// none. The root is taken once, of the least square: the root is correctly rounded and never
// decreasing, so this is the least of the neighbours' roots.
float neighbour_distance(std::uint16_t outside, float gx, float gz, std::int32_t c, std::int32_t r) {
    if (outside == 0)
        return std::numeric_limits<float>::max();
    float dx[3];
    float dz[3];
    for (int k = 0; k < 3; ++k) {
        const std::int64_t nc = std::int64_t(c) + k - 1;
        const std::int64_t nr = std::int64_t(r) + k - 1;
        dx[k] = gap_outside(static_cast<float>(nc) - gx, gx - static_cast<float>(nc + 1));
        dz[k] = gap_outside(static_cast<float>(nr) - gz, gz - static_cast<float>(nr + 1));
    }
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k < 9; ++k) {
        if ((outside >> k & 1u) == 0)
            continue;
        const float squared = dx[k / 3] * dx[k / 3] + dz[k % 3] * dz[k % 3];
        best = squared < best ? squared : best;
    }
    return std::sqrt(best);
}

std::uint16_t outside_at(const TerrainShape& s, const std::vector<std::uint16_t>& outside, std::int32_t c,
                         std::int32_t r) {
    return outside[static_cast<std::size_t>(c) * s.depth + static_cast<std::size_t>(r)];
}

// The cell of grid coordinates when it lies on the board and its mask entry is set.
bool in_mask_cell(const TerrainShape& s, const std::vector<std::uint8_t>& mask, float gx, float gz,
                  std::int32_t& c, std::int32_t& r) {
    c = floor_index(gx);
    r = floor_index(gz);
    return mask_at(s, mask, c, r);
}

} // namespace

TerrainGrid terrain_grid(const sim::Grid& grid) {
    TerrainGrid out;
    out.width = grid.width;
    out.depth = grid.depth;
    out.cell_size = grid.cell_size;
    out.kinds.reserve(grid.kinds.size());
    for (const auto& column : grid.kinds) {
        std::vector<std::uint8_t> kinds;
        kinds.reserve(column.size());
        for (sim::CellKind k : column)
            kinds.push_back(static_cast<std::uint8_t>(k));
        out.kinds.push_back(std::move(kinds));
    }
    for (const auto& path : grid.paths) {
        std::vector<Point3> points;
        points.reserve(path.size());
        for (sim::Vec2 p : path)
            points.push_back({p.x, kBoardHeight, p.z});
        out.paths.push_back(std::move(points));
    }
    return out;
}

Result<TerrainShape, ShapeError> TerrainShape::from_grid(const TerrainGrid& grid, std::uint8_t liquid) {
    require(liquid <= 2, "liquid kind above 2");
    if (!(std::isfinite(grid.cell_size) && grid.cell_size > 0.0f))
        return err(ShapeError{ShapeErrorKind::BadCellSize, "terrain: cell size " +
                                                               std::to_string(grid.cell_size) +
                                                               " is not a positive finite number"});
    if (grid.width > kMaxShapeSide || grid.depth > kMaxShapeSide)
        return err(ShapeError{ShapeErrorKind::GridTooLarge,
                              "terrain: a " + std::to_string(grid.width) + " x " +
                                  std::to_string(grid.depth) + " grid is larger than " +
                                  std::to_string(kMaxShapeSide) + " cells a side"});
    if (grid.kinds.size() < grid.width)
        return err(ShapeError{ShapeErrorKind::ShortCellTable,
                              "terrain: the cell table has " + std::to_string(grid.kinds.size()) +
                                  " columns for a grid " + std::to_string(grid.width) + " wide"});
    for (std::uint64_t c = 0; c < grid.width; ++c)
        if (grid.kinds[c].size() < grid.depth)
            return err(ShapeError{ShapeErrorKind::ShortCellTable,
                                  "terrain: column " + std::to_string(c) + " of the cell table has " +
                                      std::to_string(grid.kinds[c].size()) + " rows for a grid " +
                                      std::to_string(grid.depth) + " deep"});

    TerrainShape s;
    s.width = static_cast<std::uint32_t>(grid.width);
    s.depth = static_cast<std::uint32_t>(grid.depth);
    s.path_mask.assign(grid.width * grid.depth, 0);
    s.blocked_mask.assign(grid.width * grid.depth, 0);
    for (std::uint64_t c = 0; c < grid.width; ++c) {
        for (std::uint64_t r = 0; r < grid.depth; ++r) {
            const std::uint8_t k = grid.kinds[c][r];
            s.path_mask[c * grid.depth + r] = (k >= 1 && k <= 3) ? 1 : 0;
            s.blocked_mask[c * grid.depth + r] = k == 4 ? 1 : 0;
        }
    }
    for (const auto& path : grid.paths) {
        if (path.empty())
            continue;
        s.anchor_points.push_back(path.front());
        s.anchor_points.push_back(path.back());
    }
    s.path_outside = outside_neighbours(s, s.path_mask);
    s.blocked_outside = outside_neighbours(s, s.blocked_mask);
    s.cell_size = grid.cell_size;
    s.half_width = static_cast<float>(s.width) * s.cell_size * 0.5f;
    s.half_depth = static_cast<float>(s.depth) * s.cell_size * 0.5f;
    s.liquid = liquid;
    return s;
}

float TerrainShape::road_depth(float gx, float gz) const {
    std::int32_t c = 0, r = 0;
    if (!in_mask_cell(*this, path_mask, gx, gz, c, r))
        return 0.0f;
    return min_f(neighbour_distance(outside_at(*this, path_outside, c, r), gx, gz, c, r), 1.5f);
}

float TerrainShape::pool_depth(float x, float z) const {
    if (liquid == 0)
        return 0.0f;
    const float gx = (x + half_width) / cell_size;
    const float gz = (z + half_depth) / cell_size;
    std::int32_t c = 0, r = 0;
    if (!in_mask_cell(*this, blocked_mask, gx, gz, c, r))
        return 0.0f;
    const float d = neighbour_distance(outside_at(*this, blocked_outside, c, r), gx, gz, c, r);
    // A ragged shore: chasms get a narrow, noisy wall, pools a wide and gentle slope.
    float shore = 0.0f;
    float softness = 0.0f;
    if (liquid == 2) {
        shore = (world_fbm(1.1f * x, 1.1f * z, 3, 71) - 0.5f) * 0.5f +
                (world_fbm(3.7f * x, 3.7f * z, 2, 13) - 0.5f) * 0.18f - 0.1f;
        softness = 0.16f;
    } else {
        shore = (world_fbm(0.9f * x, 0.9f * z, 3, 71) - 0.5f) * 0.7f - 0.12f;
        softness = 0.55f;
    }
    const float t = clamp_f((min_f(d, 1.5f) + shore) / softness, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float TerrainShape::height(float x, float z) const {
    const float g = road_depth((x + half_width) / cell_size, (z + half_depth) / cell_size);
    const float out = board_distance(*this, x, z);
    const float hills = out != 0.0f ? flattened_hills(*this, x, z, out) * 1.6f : 0.0f;
    const float groove_t = clamp_f(g / 0.3f, 0.0f, 1.0f);
    const float groove = (3.0f - 2.0f * groove_t) * (groove_t * groove_t) * -0.12f;
    const float rim = clamp_f((out - 7.5f) / 1.2f, 0.0f, 1.0f);
    return groove + kBoardHeight + hills - pool_depth(x, z) * kLiquidDepth[liquid] - 3.0f * rim * rim;
}

float board_distance(const TerrainShape& shape, float x, float z) {
    const float ox = positive_part(std::fabs(x) - shape.half_width);
    const float oz = positive_part(std::fabs(z) - shape.half_depth);
    return std::sqrt(ox * ox + oz * oz);
}

float flattened_hills(const TerrainShape& shape, float x, float z, float out) {
    const float n = world_fbm(0.12f * x, 0.12f * z, 3, 7);
    const float ramp = min_f(out / kHillRamp, 1.0f);
    const float base = (n * 0.9f + 0.35f) * (ramp * ramp);
    if (shape.anchor_points.empty())
        return base;
    float flatten = std::numeric_limits<float>::max();
    for (const Point3& a : shape.anchor_points) {
        const float dx = x - a.x;
        const float dz = z - a.z;
        flatten = min_f(flatten, clamp_f((std::sqrt(dx * dx + dz * dz) - 2.0f) * 0.25f, 0.0f, 1.0f));
    }
    return base * flatten;
}

std::vector<Point3> blocked_cell_centres(const TerrainShape& shape) {
    std::vector<Point3> centres;
    for (std::uint32_t c = 0; c < shape.width; ++c) {
        for (std::uint32_t r = 0; r < shape.depth; ++r) {
            if (shape.blocked_mask[std::size_t(c) * shape.depth + r] == 0)
                continue;
            centres.push_back({(static_cast<float>(c) + 0.5f) * shape.cell_size - shape.half_width,
                               kBoardHeight,
                               (static_cast<float>(r) + 0.5f) * shape.cell_size - shape.half_depth});
        }
    }
    return centres;
}

} // namespace ew::terrain
