#pragma once
// The numbers behind the boss bar and the ability bar.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim_enemy.hpp"

namespace ew {

// The boss the bar follows: among live enemies whose type has a boss record, the one with the
// greatest maximum health; on equal values the later one in the list.
std::optional<std::size_t> choose_boss(const std::vector<sim::SimEnemy>& enemies,
                                       const sim::GameConfig& config);
// `part` of `whole` as a percentage clamped to 0..100; a whole of 0 (or anything not a number)
// gives an empty bar rather than a width that is not a number.
float bar_percent(float part, float whole);

// The abilities the battle offers, in order: the battle's own list, or every ability when it
// names none.
std::vector<std::uint64_t> battle_ability_list(const std::vector<std::uint64_t>& allowed,
                                               std::size_t ability_count);
// "Q", "E" or "R" by the ability's place in the battle's list; empty past the third or off the list.
std::string ability_hotkey_letter(const std::vector<std::uint64_t>& list, std::size_t ability);
// How much of the button the cooldown overlay covers, in percent; a configured cooldown of 0
// divides by 0.01 instead.
float cooldown_percent(float left, float cooldown);
// The whole seconds left, rounded up; empty when ready.
std::string cooldown_seconds_text(float left);

} // namespace ew
