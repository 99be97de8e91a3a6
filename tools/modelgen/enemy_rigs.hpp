#pragma once
// The enemy figures, one per model file the game's enemies name. Each has its own outline
// and colours: ground walkers, brutes, flyers and champions differ at a glance, and kinds
// that share a model file are told apart by the game's tints.

#include <string>
#include <vector>

#include "rig.hpp"

namespace ew::tools {

struct EnemyModel {
    std::string file; // relative to the asset root, e.g. "models/raider.glb"
    Rig rig;
};

std::vector<EnemyModel> enemy_models();

} // namespace ew::tools
