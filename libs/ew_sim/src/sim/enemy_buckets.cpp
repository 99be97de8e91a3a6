/*
 * Sorts enemies into a uniform grid by position, so that a range query visits a few buckets
 * instead of the whole list. The build measures the bounding box, fits the grid to it, then groups
 * enemy indices by bucket with a counting sort. A query turns its circle into a rectangle of
 * buckets and walks the matching stretch of each row. Input the grid cannot hold leaves it in a
 * fallback where queries return everyone, so build must run before a query and again after enemies
 * move.
 */
#include "enemy_buckets.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ew::sim {

namespace {

constexpr std::int64_t max_buckets_per_side = 256;

} // namespace

void EnemyBuckets::build(const std::vector<SimEnemy>& enemies, float cell) {
    count_ = static_cast<std::uint32_t>(enemies.size());
    // Stays true through every early return below, so a build that gives up still answers queries
    // from all_positions_. Only the last line of build clears it.
    everyone_ = true;
    all_positions_.resize(enemies.size());
    for (std::size_t i = 0; i < enemies.size(); ++i)
        all_positions_[i] = enemies[i].position;
    if (enemies.empty() || !(cell > 0.0f) || !std::isfinite(cell))
        return;
    float min_x = enemies[0].position.x, max_x = min_x;
    float min_z = enemies[0].position.z, max_z = min_z;
    for (const SimEnemy& e : enemies) {
        if (!std::isfinite(e.position.x) || !std::isfinite(e.position.z))
            return;
        min_x = std::min(min_x, e.position.x);
        max_x = std::max(max_x, e.position.x);
        min_z = std::min(min_z, e.position.z);
        max_z = std::max(max_z, e.position.z);
    }
    float extent = std::max(max_x - min_x, max_z - min_z);
    if (!std::isfinite(extent))
        return;
    // Widens the buckets when the enemies are spread too far for the limit. With an extent of 1020
    // and a cell of 2, 1020 / 255 gives a cell of 4 and 256 columns.
    cell = std::max(cell, extent / static_cast<float>(max_buckets_per_side - 1));
    min_x_ = min_x;
    min_z_ = min_z;
    inv_cell_ = 1.0f / cell;
    // Rounding in the bucket arithmetic and in the callers' range tests is far below this.
    float magnitude = std::max({std::fabs(min_x), std::fabs(max_x), std::fabs(min_z), std::fabs(max_z)});
    slack_ = magnitude * 1e-5f + cell * 1e-3f;
    columns_ = static_cast<std::int64_t>((max_x - min_x) * inv_cell_) + 1;
    rows_ = static_cast<std::int64_t>((max_z - min_z) * inv_cell_) + 1;
    // One more than the limit is let through, because rounding in the division can add a column.
    if (columns_ > max_buckets_per_side + 1 || rows_ > max_buckets_per_side + 1)
        return;

    std::vector<std::uint32_t>& bucket_of = bucket_of_;
    bucket_of.resize(enemies.size());
    starts_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        auto cx = std::min<std::int64_t>(
            static_cast<std::int64_t>((enemies[i].position.x - min_x_) * inv_cell_), columns_ - 1);
        auto cz = std::min<std::int64_t>(
            static_cast<std::int64_t>((enemies[i].position.z - min_z_) * inv_cell_), rows_ - 1);
        bucket_of[i] = static_cast<std::uint32_t>(cz * columns_ + cx);
        // Counts go one slot late so the running sum turns them into start offsets. Buckets
        // holding 2, 0 and 1 enemies give 0, 2, 0, 1 and then 0, 2, 2, 3.
        starts_[bucket_of[i] + 1] += 1;
    }
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    indices_.resize(enemies.size());
    positions_.resize(enemies.size());
    // A moving write position per bucket. starts_ itself must stay unchanged, as queries read it.
    fill_.assign(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        std::uint32_t k = fill_[bucket_of[i]]++;
        indices_[k] = static_cast<std::uint32_t>(i);
        positions_[k] = all_positions_[i];
    }
    everyone_ = false;
}

EnemyBuckets::Span EnemyBuckets::span(Vec2 p, float radius) const {
    Span s;
    float reach = std::fabs(radius) + slack_ + (std::fabs(p.x) + std::fabs(p.z)) * 1e-5f;
    float x0 = (p.x - reach - min_x_) * inv_cell_, x1 = (p.x + reach - min_x_) * inv_cell_;
    float z0 = (p.z - reach - min_z_) * inv_cell_, z1 = (p.z + reach - min_z_) * inv_cell_;
    if (std::isnan(x0) || std::isnan(x1) || std::isnan(z0) || std::isnan(z1))
        return s; // a point or radius that is not a number is in nobody's range
    // Infinite bounds cannot be converted to bucket numbers, so they widen the query to everyone.
    if (everyone_ || !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(z0) || !std::isfinite(z1)) {
        s.everyone = true;
        return s;
    }
    // This must come before the clamping, which would otherwise pull a query outside the grid onto
    // its edge buckets.
    if (x1 < 0.0f || z1 < 0.0f || x0 >= static_cast<float>(columns_) || z0 >= static_cast<float>(rows_))
        return s;
    auto clamp_index = [](float v, std::int64_t n) {
        return std::clamp<std::int64_t>(static_cast<std::int64_t>(std::max(v, 0.0f)), 0, n - 1);
    };
    s.x0 = clamp_index(x0, columns_);
    s.x1 = clamp_index(x1, columns_);
    s.z0 = clamp_index(z0, rows_);
    s.z1 = clamp_index(z1, rows_);
    return s;
}

void EnemyBuckets::candidates(Vec2 p, float radius, std::vector<std::uint32_t>& out) const {
    out.clear();
    for_each_candidate(p, radius, [&out](std::uint32_t i, Vec2) { out.push_back(i); });
    std::sort(out.begin(), out.end());
}

} // namespace ew::sim
