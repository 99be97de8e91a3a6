/*
 * Gathers what the game needs before it runs, in one pass that stops at the first fatal error. The
 * configuration and the save come before the battle because it is built from both: the save's
 * codex ranks tune a copy of the configuration, and its difficulty goes to the battle. A bad
 * configuration or battle ends start-up with a message, while save and window problems travel
 * along as warnings.
 */
#include "startup/startup_data.hpp"

#include <filesystem>
#include <system_error>

#include "ew/sim/config/load_config.hpp"
#include "save/save_file.hpp"
#include "startup/asset_root.hpp"
#include "startup/env_text.hpp"

namespace ew {

Result<std::shared_ptr<const sim::GameConfig>, std::string> load_game_config(const std::string& path) {
    auto config = sim::load_config(path);
    if (!config.ok())
        return err("Failed to load config.json: " + config.error().to_string());
    return std::shared_ptr<const sim::GameConfig>(
        std::make_shared<sim::GameConfig>(std::move(config).value()));
}

Result<FirstBattle, std::string> build_first_battle(const std::shared_ptr<const sim::GameConfig>& config,
                                                    const SaveData& save) {
    FirstBattle first;
    // The shared configuration is const and stays as read; the tuning yields a second one, which
    // the battle is created from.
    first.tuned_config = std::make_shared<sim::GameConfig>(
        config->with_codex_and_challenge(save.codex, sim::ChallengeKind::None));
    auto battle = sim::Sim::create(first.tuned_config, 0, save.difficulty);
    if (!battle.ok()) {
        // The lack of levels has its own message because the player's config.json causes it; other
        // errors share a general one.
        if (battle.error() == sim::SimSetupError::NoLevels)
            return err(std::string("Failed to start: config.json holds no levels to play"));
        return err(std::string("Failed to start: the first battle could not be set up"));
    }
    first.battle = std::move(battle).value();
    first.codex = save.codex;
    return first;
}

Result<StartupData, std::string> prepare_startup() {
    const AssetRootInputs inputs = read_asset_root_inputs();
    // Made absolute before the working folder moves, so a relative EW_ASSET_ROOT still names the
    // same folder afterwards.
    std::error_code ec;
    std::filesystem::path root = asset_root(inputs);
    if (std::filesystem::path full = std::filesystem::absolute(root, ec); !ec)
        root = std::move(full);
    // Inside an application bundle the working folder stays as it is.
    if (!bundle_resources_dir(inputs.executable))
        std::filesystem::current_path(root, ec);
    StartupData data;
    data.config = EW_TRY(load_game_config(path_text(root / "config.json")));
    LoadedSave loaded = load_save();
    data.save = std::move(loaded.data);
    data.save_warnings = std::move(loaded.warnings);
    // Needs data.config and data.save filled in, so it cannot move above them.
    data.first = EW_TRY(build_first_battle(data.config, data.save));
    WindowOverride window = window_override_from_env();
    data.resolution = window.resolution;
    data.window_warning = std::move(window.warning);
    data.bench = env_flag("EW_BENCH");
    data.asset_folder = path_text(root / "assets");
    return data;
}

} // namespace ew
