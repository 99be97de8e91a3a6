/*
 * Picks the settings record that belongs to a difficulty.
 */
#include "ew/sim/config/difficulty_config.hpp"

#include <utility>

namespace ew::sim {

const DifficultyConfig& difficulty_config(const DifficultiesConfig& all, Difficulty difficulty) {
    switch (difficulty) {
    case 0:
        return all.easy;
    case 1:
        return all.normal;
    // Every value other than 0 and 1 ends here.
    default:
        return all.hard;
    }
}

DifficultyConfig& difficulty_config(DifficultiesConfig& all, Difficulty difficulty) {
    // Casting const away is valid because the caller's object came in as non-const.
    return const_cast<DifficultyConfig&>(difficulty_config(std::as_const(all), difficulty));
}

} // namespace ew::sim
