#pragma once
// The look code of a tower: one number per tower type and chosen branch, which picks its shots'
// style, its beams' colours and its effects.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ew {

// "arbalest" 0 (branches "marksman" 1, "repeater" 2), "catapult" 3 ("firestorm" 4, "crusher" 5),
// "frost_obelisk" 6 ("glacier" 7, "frostbite" 8), "arcane_spire" 9 ("chain_lightning" 10,
// "void_lance" 11), "skyhunter" 12 ("flak" 13, "dragonslayer" 14), "plague_mortar" 15 ("rot" 16,
// "acid" 17), "sun_lens" 18 ("prism" 19, "solar_flare" 20), "warding_beacon" 21 ("grimarch" 22,
// "seer" 23). No branch or another branch gives the base code; any other tower id gives 0.
std::uint8_t tower_visual_variant(std::string_view tower_id, std::optional<std::string_view> branch_id);

} // namespace ew
