/*
 * Builds the lists of asset names and paths that the tests load and check. Sounds and music come
 * from fixed tables, while models and part of the icon names come from the configuration, so a new
 * tower, enemy or ability extends the expected files without an edit here. The file paths are
 * relative to asset_root(), which the tests hand to the loader as its root.
 */
#include "shipped_names.hpp"

#include <algorithm>
#include <cstdlib>

#include "ew/sim/config/load_config.hpp"

namespace ew::test {

const std::vector<SoundKindName>& sound_kinds() {
    static const std::vector<SoundKindName> kinds = {
        {"arrow", 3},           {"catapult", 2},      {"frost_cast", 2},   {"arcane_cast", 2},
        {"ballista", 2},        {"arrow_hit", 3},     {"stone_impact", 3}, {"ice_hit", 3},
        {"magic_hit", 2},       {"enemy_death", 4},   {"leak", 1},         {"wave_horn", 1},
        {"build", 2},           {"upgrade", 1},       {"sell", 2},         {"ui_click", 1},
        {"meteor_fall", 1},     {"meteor_impact", 1}, {"blizzard", 1},     {"victory", 1},
        {"defeat", 1},          {"rage", 2},          {"boss_phase", 1},   {"shield_pulse", 1},
        {"tower_frozen", 1},    {"tower_bind", 1},    {"tower_smash", 1},  {"blast", 1},
        {"mortar", 2},          {"vial_shatter", 2},  {"beam_ignite", 1},  {"barricade_up", 1},
        {"barricade_break", 1}, {"time_rift", 1},     {"holy_strike", 2},  {"gold_rush", 1},
        {"war_horn", 1},
    };
    return kinds;
}

std::vector<std::string> sound_effect_files() {
    std::vector<std::string> files;
    // Variants count from 1: {"arrow", 3} gives audio/sfx/arrow_1.ogg to audio/sfx/arrow_3.ogg.
    // The 37 kinds add up to 59 files, and the sound test checks both totals, so a change to the
    // table must change them too.
    for (const auto& kind : sound_kinds())
        for (int v = 1; v <= kind.variants; ++v)
            files.push_back("audio/sfx/" + kind.name + "_" + std::to_string(v) + ".ogg");
    return files;
}

std::vector<std::string> music_files() {
    return {"audio/music_menu.ogg", "audio/music_build.ogg", "audio/music_battle.ogg",
            "audio/music_boss.ogg"};
}

std::vector<std::string> icon_names(const ew::sim::GameConfig& config) {
    std::vector<std::string> names = {
        "lives",        "gold",          "score",        "wave",       "speed",       "settings",
        "pause",        "play",          "upgrade",      "sell",       "target",      "close",
        "star",         "lock",          "exit",         "back",       "trophy",      "defeat",
        "hourglass",    "castle",        "info",         "flying",     "trait_armor", "trait_shield",
        "trait_regen",  "trait_heal",    "trait_brood",  "trait_rage", "trait_ghost", "trait_burrow",
        "trait_freeze", "trait_disable", "trait_embers", "trait_boss", "trait_ward",  "trait_evasive",
        "trait_plated", "trait_warded",  "codex",        "challenge",
    };
    // The prefixes keep a tower, an enemy and an ability with the same id apart: enemy "raider"
    // becomes "enemy_raider", then icons/enemy_raider.png.
    for (const auto& t : config.towers)
        names.push_back("tower_" + t.id);
    for (const auto& e : config.enemies)
        names.push_back("enemy_" + e.id);
    for (const auto& a : config.abilities)
        names.push_back("ability_" + a.id);
    return names;
}

std::string icon_file(const std::string& name) {
    return "icons/" + name + ".png";
}

std::vector<std::string> model_files(const ew::sim::GameConfig& config) {
    std::vector<std::string> files;
    // Enemies may share a model. A search of the list itself drops repeats yet keeps first-use
    // order, so models a, b, a give a, b.
    for (const auto& e : config.enemies)
        if (std::find(files.begin(), files.end(), e.model) == files.end())
            files.push_back(e.model);
    return files;
}

std::string asset_root() {
    return std::string(EW_SOURCE_DIR) + "/assets";
}

const ew::sim::GameConfig& shipped_config() {
    // Parsed on the first call and kept until the program ends, so callers can hold the returned
    // reference.
    static const ew::sim::GameConfig config = [] {
        auto loaded = ew::sim::load_config(std::string(EW_SOURCE_DIR) + "/config.json");
        if (!loaded.ok())
            std::abort(); // every test here reads the shipped data; nothing can run without it
        return std::move(loaded).value();
    }();
    return config;
}

} // namespace ew::test
