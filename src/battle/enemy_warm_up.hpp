#pragma once
// Every enemy model a level will send is loaded and drawn once while the loading screen still
// shows, parked under the ground, so the first wave does not stall on model loading. The
// loading screen is held at its last stretch until the copies have settled (or 10 s passed).

#include <string>
#include <vector>

#include "eng/assets/load_state.hpp"
#include "ew/sim/config/level_config.hpp"

namespace eng {
class World;
}

namespace ew {

struct WarmUpHold {
    float elapsed = 0.0f; // seconds since the current warm-up began
    bool active = false;
};

// A parked copy of one enemy model.
struct WarmUp {
    float settle = 0.0f; // seconds the copy has been fully loaded
};

// The enemy ids the level's waves send, sorted by text, each once.
std::vector<std::string> level_enemy_ids(const sim::LevelConfig& level);

// One frame of a copy: its settle time grows while its scene is loaded with everything it
// needs; true when the copy is kept this frame (it then counts as pending).
struct CopyLoad {
    eng::LoadState scene = eng::LoadState::Loading;
    bool with_dependencies = false; // the scene and all it needs are loaded
};
bool keep_warm_up_copy(float elapsed, CopyLoad load, float dt, float& settle);

// The per-frame system: starts a warm-up whenever the level's ground (the TerrainShape
// resource) is new, tracks the copies, and holds LevelLoading open while any is pending.
void warm_up_enemy_models(eng::World& world);

} // namespace ew
