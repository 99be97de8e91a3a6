#pragma once
// The Gauntlet overlay: one full-screen backdrop over the main menu, spawned once and then only
// shown or hidden; its content node is emptied and built again from the run's state whenever
// something changed.

#include <cstdint>

#include "eng/ecs/entity.hpp"
#include "ew/sim/config/game_config.hpp"
#include "save/save_data.hpp"
#include "ui/gauntlet/gauntlet_flow.hpp"
#include "ui/theme.hpp"

namespace ew {

// Which panel the overlay shows.
enum class GauntletPanelKind : std::uint8_t {
    Start,
    AbandonPrompt,
    RoadMap,
    Reward,
    Merchant,
    Event,
    RunOver
};
GauntletPanelKind gauntlet_panel_kind(const SaveData& save, const Flow& flow);

// Start-up, after the UI assets: the hidden backdrop and its content node.
void spawn_gauntlet_root(eng::World& world);
// Rebuilds the content while the Gauntlet screen is current and a request, a battle result, a
// change of the overlay's display or of the save asks for it.
void rebuild_gauntlet_panel(eng::World& world);
void build_gauntlet_panel(eng::World& world, eng::Entity content, const SaveData& save,
                          const UiAssets& assets, const Flow& flow, const sim::GameConfig& config,
                          std::uint32_t today);

} // namespace ew
