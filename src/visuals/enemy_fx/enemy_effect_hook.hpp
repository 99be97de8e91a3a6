#pragma once
// What an enemy's moment looks like: the battle runtime hands each one to the EnemyEffectHook,
// and this fills the hook in with the effect presets, the floating texts and the mesh particles.

#include "battle/enemy_entities.hpp"

namespace eng {
class World;
}

namespace ew {

// Hit numbers, "Miss", leak sparks, the corpse's landing, dissolve and sink, the enrage and boss
// bursts, the meteor's trail and the frost motes of slowed enemies. An effect whose resource is
// missing (no Vfx, no glow materials) is skipped.
void show_enemy_effect_in_vfx(eng::World& world, const EnemyEffect& effect);

// Points the world's EnemyEffectHook (created when absent) at the effects above and at the
// aura styles of the enemy looks.
void install_enemy_effect_hook(eng::World& world);

} // namespace ew
