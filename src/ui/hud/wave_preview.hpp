#pragma once
// The row under the wave panel that tells what the coming wave brings: one entry per enemy type
// with its icon, its trait icons and its count, each opening the field guide on that enemy, and a
// button that opens the guide itself.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ui/theme.hpp"

namespace eng {
class World;
}

namespace ew {

// Enemy id to the count the wave sends after the level's mix, in byte order of the ids.
using WaveCounts = std::map<std::string, std::uint64_t>;

// The counts of the wave at `wave` of the level; empty past the last wave.
WaveCounts next_wave_counts(const sim::LevelConfig& level, std::uint64_t wave);

// The guide button with its icon and label, as the last child of `row`.
void guide_button(eng::World& world, eng::Entity row, const UiAssets& assets);
void build_wave_preview(eng::World& world, eng::Entity row, const WaveCounts& counts, const UiAssets& assets,
                        const sim::GameConfig& config);
void build_final_wave_preview(eng::World& world, eng::Entity row, const UiAssets& assets);

// The (level, next wave) the row was last built for.
struct WavePreviewMemo {
    std::optional<std::pair<std::uint64_t, std::uint64_t>> shown_for;
};

// Rebuilds the row when the level or the next wave changes.
void update_wave_preview(eng::World& world);

} // namespace ew
