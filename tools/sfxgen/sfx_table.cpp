/*
 * Holds the table of sound kinds and hands out a reference to its single copy, which lives until
 * the program ends.
 */
#include "sfx_table.hpp"

namespace ew::tools {

const std::array<SfxKindFiles, kSfxKindCount>& sfx_kinds() {
    // The row count must match kSfxKindCount: an extra row does not compile, while a missing one
    // leaves a last entry with an empty name and zero variants.
    static const std::array<SfxKindFiles, kSfxKindCount> kinds = {{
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
    }};
    return kinds;
}

} // namespace ew::tools
