#pragma once
// How far the level being prepared has come: the ground bake and the dressing of the level fill
// it, the enemy-model warm-up may hold it open, the loading screen shows it, and the tutorial
// and the level intro wait for it.

#include <cstdint>
#include <optional>
#include <string>

namespace ew {

struct LevelLoading {
    std::uint64_t level = 0;
    float progress = 0.0f; // 0 to 1, for the loading bar
    bool active = false;
    std::optional<std::string> failure; // why the last level's ground could not be made
};

} // namespace ew
