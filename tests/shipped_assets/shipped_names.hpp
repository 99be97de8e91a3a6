#pragma once
// Every file the game asks the asset folder for, by the names the game uses: the sound
// kinds and their variants, the music tracks, the icons and the enemy models of the shipped
// config.json.

#include <string>
#include <vector>

#include "ew/sim/config/game_config.hpp"

namespace ew::test {

struct SoundKindName {
    std::string name;
    int variants;
};

// The game's 37 sound kinds in their fixed order.
const std::vector<SoundKindName>& sound_kinds();
std::vector<std::string> sound_effect_files(); // "audio/sfx/<kind>_<variant>.ogg"
std::vector<std::string> music_files();        // menu, build, battle, boss

// The fixed icon names, then one per tower, enemy and ability of the configuration.
std::vector<std::string> icon_names(const ew::sim::GameConfig& config);
std::string icon_file(const std::string& name); // "icons/<name>.png"

// Each model file named by an enemy, once, in the order enemies first name them.
std::vector<std::string> model_files(const ew::sim::GameConfig& config);

// The shipped asset folder and its configuration.
std::string asset_root();
const ew::sim::GameConfig& shipped_config();

} // namespace ew::test
