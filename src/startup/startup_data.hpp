#pragma once
// The one-time work before the application exists: make the asset root the working folder, read
// config.json and the save, tune the configuration for the first battle and build it, and work
// out the window settings. The application assembly turns the result into resources.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ew/core/result.hpp"
#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"
#include "save/save_data.hpp"
#include "startup/window_override.hpp"

namespace ew {

inline constexpr const char* window_title = "Morvane";

// The first battle: level 0 at the save's difficulty, on the configuration tuned by the save's
// Codex ranks (no challenge).
struct FirstBattle {
    std::shared_ptr<const sim::GameConfig> tuned_config;
    sim::Sim battle;
    std::vector<std::uint8_t> codex; // the save's Codex ranks, for the level state
};

struct StartupData {
    std::shared_ptr<const sim::GameConfig> config; // as read from config.json
    SaveData save;
    std::vector<std::string> save_warnings; // to log once the application exists
    FirstBattle first;
    WindowResolution resolution;
    std::optional<std::string> window_warning; // an unusable EW_WINDOW or EW_WINDOW_SCALE, to log
    bool bench = false;                        // EW_BENCH: present without vertical sync
    std::string asset_folder;                  // the asset root's "assets" folder, as text
};

// Reads config.json at `path`; the error is the whole message to stop with.
Result<std::shared_ptr<const sim::GameConfig>, std::string> load_game_config(const std::string& path);

// Builds the first battle; fails with the message to stop with when the configuration has no
// level to play.
Result<FirstBattle, std::string> build_first_battle(const std::shared_ptr<const sim::GameConfig>& config,
                                                    const SaveData& save);

// Everything above from the real process: its environment, files and working folder.
Result<StartupData, std::string> prepare_startup();

} // namespace ew
