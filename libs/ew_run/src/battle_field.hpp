#pragma once
// The generated battlefield of a run battle: a meandering main path from the left edge to the right
// edge, and clusters of blocked cells kept clear of it.

#include <cstdint>
#include <vector>

#include "ew/run/run_rng.hpp"
#include "ew/sim/config/cell.hpp"

namespace ew::run::field {

// The corners of a path from column 0 to column width - 1 whose length comes as close to
// `target` as the attempts allow. width >= 2 and depth >= 5.
std::vector<sim::Cell> main_path(RunRng& rng, std::uint64_t width, std::uint64_t depth, std::uint64_t target);

// Sum of |dx| + |dz| over consecutive corners; 0 with fewer than two.
std::uint64_t path_length(const std::vector<sim::Cell>& corners);

// Blocked clusters that neither touch the path (diagonals included) nor lie on the outer ring.
std::vector<sim::Cell> blocked_clusters(RunRng& rng, std::uint64_t width, std::uint64_t depth,
                                        const std::vector<sim::Cell>& corners);

} // namespace ew::run::field
