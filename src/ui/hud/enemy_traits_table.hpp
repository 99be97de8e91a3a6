#pragma once
// What makes an enemy type special, as short explained rows: resistances, armour, dodging,
// shields, healing, spawning, auras, death effects, immunities and boss status. The next-wave
// preview shows the rows' icons; the field guide lists them in full.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "eng/ui/ui_components.hpp"
#include "ew/sim/config/game_config.hpp"

namespace ew {

struct TraitRow {
    std::string description;
    std::string_view icon_name;
    std::string_view title;
    eng::ui::Color colour;
};

// A whole number when the value lies within 0.05 of one, else one decimal: 3.04 gives "3",
// 3.06 gives "3.1", 2.5 gives "2.5".
std::string short_number(float value);
// The fraction as a whole percentage: 0.125 gives "12%" (the tie goes to the even digit).
std::string percent_text(float fraction);

// The released type's name, with an s added for more than one unless it already ends in s; an id
// no enemy has stands for itself.
std::string spawned_enemy_name(const sim::GameConfig& config, std::string_view id, std::uint64_t count);

// The rows in a fixed order, one per trait the enemy has. `health_mult` scales the shield,
// regeneration and heal amounts to the health of the battle described.
std::vector<TraitRow> enemy_traits_table(const sim::GameConfig& config, const sim::EnemyConfig& enemy,
                                         float health_mult);

} // namespace ew
