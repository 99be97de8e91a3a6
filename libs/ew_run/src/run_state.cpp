// The run's draw counter and its small lookups.

#include <algorithm>

#include "ew/run/run_state.hpp"

namespace ew::run {

// Hands out random streams numbered by a stored count and answers lookups by linear scan or bounds
// check, without changing the run.
RunRng RunState::draw_rng() {
    std::uint64_t k = draws;
    // Advancing the count gives the next call another number: 0 now, then 1.
    draws = k + 1;
    return draw_stream(seed, k);
}

bool RunState::has_relic(Relic relic) const {
    return std::find(relics.begin(), relics.end(), relic) != relics.end();
}

bool RunState::has_tower(const std::string& id) const {
    return std::find(towers.begin(), towers.end(), id) != towers.end();
}

bool RunState::has_ability(const std::string& id) const {
    return std::find(abilities.begin(), abilities.end(), id) != abilities.end();
}

// The pointer refers into nodes, so it lasts only while that list is unchanged.
const MapNode* RunState::node(std::uint64_t index) const {
    return index < nodes.size() ? &nodes[index] : nullptr;
}

} // namespace ew::run
