/*
 * Draws a random path from the left column to the right one, then scatters small groups of blocked
 * cells away from it. main_path makes whole attempts and keeps the one whose length is nearest the
 * target. blocked_clusters marks the surroundings of the path's corners and legs in a PathMargin,
 * then grows each group from a free first cell by random steps. Both draw from the caller's
 * generator, so the same state and arguments give the same field.
 */
#include "battle_field.hpp"

#include <algorithm>
#include <optional>

namespace ew::run::field {

namespace {

constexpr int max_path_attempts = 300;
constexpr int max_row_draws = 20;
constexpr std::uint64_t least_row_change = 2;
constexpr int max_first_cell_tries = 30;

std::uint64_t gap(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// Cells next to or on the path, diagonals included: nothing may be blocked there.
class PathMargin {
public:
    PathMargin(std::uint64_t width, std::uint64_t depth, const std::vector<sim::Cell>& corners)
        : width_(width), depth_(depth), near_(width * depth, false) {
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            mark_leg(corners[i], corners[i + 1]);
        // A single corner forms no leg, so the loop above would leave its surroundings unmarked.
        if (corners.size() == 1)
            mark_around(corners[0]);
    }

    bool touches(std::uint64_t x, std::uint64_t z) const { return near_[x * depth_ + z]; }

private:
    void mark_leg(sim::Cell from, sim::Cell to) {
        sim::Cell c = from;
        mark_around(c);
        while (c != to) {
            if (c.x != to.x)
                c.x = c.x < to.x ? c.x + 1 : c.x - 1;
            else
                c.y = c.y < to.y ? c.y + 1 : c.y - 1;
            mark_around(c);
        }
    }

    // Marks the 3 by 3 block around the cell, cut off at the grid's edges. The coordinates are
    // unsigned, so 0 is tested before subtracting or it would wrap to a huge value.
    void mark_around(sim::Cell c) {
        std::uint64_t x0 = c.x == 0 ? 0 : c.x - 1;
        std::uint64_t z0 = c.y == 0 ? 0 : c.y - 1;
        for (std::uint64_t x = x0; x <= c.x + 1 && x < width_; ++x)
            for (std::uint64_t z = z0; z <= c.y + 1 && z < depth_; ++z)
                near_[x * depth_ + z] = true;
    }

    std::uint64_t width_;
    std::uint64_t depth_;
    std::vector<bool> near_;
};

void one_path(RunRng& rng, std::uint64_t width, std::uint64_t depth, std::vector<sim::Cell>& out) {
    out.clear();
    std::uint64_t x = 0;
    // The start row lies in 2 to depth - 3. A depth of 5 leaves only row 2, and a smaller one
    // would break the draw.
    std::uint64_t z = 2 + rng.below(depth - 4);
    out.push_back({x, z});
    for (;;) {
        std::uint64_t run = 2 + rng.below(3);
        // A run of 2 to 4 columns is cut at the right edge: with width 14 and x at 12, a run of 3
        // moves just 1, to column 13.
        x += std::min(run, width - 1 - x);
        out.push_back({x, z});
        if (x >= width - 1)
            return;
        // A new row must lie at least two rows away. If no draw fits, the path runs straight on in
        // its old row, as happens at depth 5, where rows 1 to 3 are all too near row 2.
        for (int i = 0; i < max_row_draws; ++i) {
            std::uint64_t row = 1 + rng.below(depth - 2);
            if (gap(row, z) >= least_row_change) {
                z = row;
                out.push_back({x, z});
                break;
            }
        }
    }
}

} // namespace

std::uint64_t path_length(const std::vector<sim::Cell>& corners) {
    std::uint64_t length = 0;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        length += gap(corners[i].x, corners[i + 1].x) + gap(corners[i].y, corners[i + 1].y);
    return length;
}

std::vector<sim::Cell> main_path(RunRng& rng, std::uint64_t width, std::uint64_t depth,
                                 std::uint64_t target) {
    std::vector<sim::Cell> best;
    std::vector<sim::Cell> attempt;
    std::uint64_t best_error = 0;
    for (int i = 0; i < max_path_attempts; ++i) {
        one_path(rng, width, depth, attempt);
        std::uint64_t error = gap(path_length(attempt), target);
        // The first attempt is taken whatever its error, because best_error starts at 0 and
        // nothing could beat that. After the swap, attempt holds old corners, which one_path
        // clears.
        if (i == 0 || error < best_error) {
            best.swap(attempt);
            best_error = error;
        }
        // Close enough: within a twelfth of the target.
        if (error <= target / 12) // 12 * error <= target, without overflow
            break;
    }
    return best;
}

std::vector<sim::Cell> blocked_clusters(RunRng& rng, std::uint64_t width, std::uint64_t depth,
                                        const std::vector<sim::Cell>& corners) {
    static constexpr int dx[4] = {1, -1, 0, 0};
    static constexpr int dz[4] = {0, 0, 1, -1};
    PathMargin margin(width, depth, corners);
    std::vector<sim::Cell> blocked;
    std::uint64_t clusters = 2 + rng.below(3);

    for (std::uint64_t k = 0; k < clusters; ++k) {
        std::optional<sim::Cell> first;
        for (int t = 0; t < max_first_cell_tries && !first; ++t) {
            std::uint64_t cx = 1 + rng.below(width - 2);
            std::uint64_t cz = 1 + rng.below(depth - 2);
            sim::Cell c{cx, cz};
            if (!margin.touches(cx, cz) && std::find(blocked.begin(), blocked.end(), c) == blocked.end())
                first = c;
        }
        // On a crowded field no free cell may turn up, so there can be fewer clusters than were
        // drawn.
        if (!first)
            continue;

        // The top two bits give 0 to 3, so a cluster aims for 2 to 5 cells. The limit on tries
        // ends the loop when the cluster is hemmed in, leaving it smaller.
        std::uint64_t size = 2 + (rng.next_u64() >> 62);
        std::vector<sim::Cell> cluster{*first};
        for (std::uint64_t tries = 0; tries < 4 * size && cluster.size() < size;) {
            sim::Cell from = cluster[rng.below(cluster.size())];
            ++tries;
            std::uint64_t dir = rng.next_u64() >> 62;
            // Cluster cells lie off the outer ring, so one step never leaves the grid.
            std::uint64_t x = from.x + static_cast<std::uint64_t>(static_cast<std::int64_t>(dx[dir]));
            // The step of -1 wraps to the largest unsigned value, and adding it wraps back to the
            // coordinate less one.
            std::uint64_t z = from.y + static_cast<std::uint64_t>(static_cast<std::int64_t>(dz[dir]));
            sim::Cell c{x, z};
            if (x == 0 || x >= width - 1 || z == 0 || z >= depth - 1)
                continue;
            if (margin.touches(x, z) || std::find(cluster.begin(), cluster.end(), c) != cluster.end())
                continue;
            cluster.push_back(c);
        }
        blocked.insert(blocked.end(), cluster.begin(), cluster.end());
    }
    return blocked;
}

} // namespace ew::run::field
