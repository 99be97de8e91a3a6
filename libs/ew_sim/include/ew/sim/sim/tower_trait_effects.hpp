#pragma once
// Questions the battle asks of special lists: does a list, or a tower with its synergy specials,
// carry a given special (same tag, every parameter equal).

#include <vector>

#include "ew/sim/config/tower_traits.hpp"
#include "ew/sim/sim/sim_tower.hpp"

namespace ew::sim {

bool specials_contain(const std::vector<Special>& specials, const Special& special);
bool specials_any_eq(const SimTower& tower, const Special& special);

// The first special of a given kind in a list, or nullptr.
template <typename Kind>
const Kind* first_special(const std::vector<Special>& specials) {
    for (const Special& s : specials)
        if (const auto* k = std::get_if<Kind>(&s.value))
            return k;
    return nullptr;
}

template <typename Kind>
bool has_special(const std::vector<Special>& specials) {
    return first_special<Kind>(specials) != nullptr;
}

} // namespace ew::sim
