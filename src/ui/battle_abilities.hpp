#pragma once
// The battle's usable abilities follow the player's loadout until the first wave starts, then
// stay as they are for the rest of the battle.

namespace eng {
class World;
}

namespace ew {

// Per frame. Writes the battle only when its list would really change.
void sync_battle_abilities(eng::World& world);

} // namespace ew
