/*
 * Holds the constant table of sound effects and hands out the whole table or a single row. Rows
 * are found by the number of their SfxKind, so their order must match the enum: swapping two rows
 * would swap the names, limits and volumes of two kinds. A row left out would still compile, with
 * the last entry filled from SfxSpec's defaults and an empty name.
 */
#include "battle/sfx_request.hpp"

namespace ew {

namespace {

// name, variants, limit, volume, jitter. The limit is its own column: a kind may have more
// recordings than it may start at once, or fewer.
constexpr std::array<SfxSpec, sfx_kind_count> table = {{
    {"arrow", 3, 3, 0.32f, 0.05f},
    {"catapult", 2, 2, 0.5f, 0.04f},
    {"frost_cast", 2, 2, 0.38f, 0.04f},
    {"arcane_cast", 2, 2, 0.38f, 0.04f},
    {"ballista", 2, 2, 0.5f, 0.04f},
    {"arrow_hit", 3, 3, 0.3f, 0.07f},
    {"stone_impact", 3, 2, 0.5f, 0.05f},
    {"ice_hit", 3, 2, 0.32f, 0.06f},
    {"magic_hit", 2, 2, 0.32f, 0.06f},
    {"enemy_death", 4, 2, 0.4f, 0.06f},
    {"leak", 1, 1, 0.8f, 0.0f},
    {"wave_horn", 1, 1, 0.8f, 0.0f},
    {"build", 2, 2, 0.7f, 0.03f},
    {"upgrade", 1, 1, 0.65f, 0.0f},
    {"sell", 2, 1, 0.6f, 0.03f},
    {"ui_click", 1, 3, 0.45f, 0.04f},
    {"meteor_fall", 1, 1, 0.7f, 0.0f},
    {"meteor_impact", 1, 1, 0.9f, 0.0f},
    {"blizzard", 1, 1, 0.75f, 0.0f},
    {"victory", 1, 1, 0.8f, 0.0f},
    {"defeat", 1, 1, 0.8f, 0.0f},
    {"rage", 2, 1, 0.6f, 0.06f},
    {"boss_phase", 1, 1, 0.95f, 0.0f},
    {"shield_pulse", 1, 1, 0.35f, 0.05f},
    {"tower_frozen", 1, 1, 0.6f, 0.05f},
    {"tower_bind", 1, 1, 0.6f, 0.05f},
    {"tower_smash", 1, 1, 0.75f, 0.04f},
    {"blast", 1, 2, 0.6f, 0.06f},
    {"mortar", 2, 2, 0.55f, 0.05f},
    {"vial_shatter", 2, 2, 0.45f, 0.07f},
    {"beam_ignite", 1, 2, 0.4f, 0.05f},
    {"barricade_up", 1, 1, 0.7f, 0.0f},
    {"barricade_break", 1, 2, 0.7f, 0.0f},
    {"time_rift", 1, 1, 0.7f, 0.0f},
    {"holy_strike", 2, 3, 0.6f, 0.04f},
    {"gold_rush", 1, 1, 0.7f, 0.0f},
    {"war_horn", 1, 1, 0.8f, 0.0f},
}};

} // namespace

// The reference is to static data and stays valid for the whole run.
const std::array<SfxSpec, sfx_kind_count>& sfx_table() {
    return table;
}

// SfxKind::meteor_fall is 16 and so yields the seventeenth row. The index is not checked, so
// `kind` must be one of the enumerators.
const SfxSpec& sfx_spec(SfxKind kind) {
    return table[static_cast<std::size_t>(kind)];
}

} // namespace ew
