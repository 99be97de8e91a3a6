#pragma once
// What entering Victory leaves behind: the result screen's last-victory record, and in the save
// the stars, the next level opened, a won challenge and the achievements.

namespace eng {
class World;
}

namespace ew {

struct WonBattle;

// The won battle as the world holds it on entering Victory: the mirrored lives, the level state,
// the battles' configuration and the developer switches.
WonBattle won_battle_of(const eng::World& world);

// On entering Victory: sets LastVictory, and records the battle in SaveData (marking it changed,
// so it is written) unless god mode, the automatic player or a Gauntlet battle won it.
void record_victory_progress(eng::World& world);

} // namespace ew
