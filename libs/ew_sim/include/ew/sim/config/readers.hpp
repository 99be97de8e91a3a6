#pragma once
// The readers of every record and enumeration of config.json. Each takes the JSON reader
// standing at one value and reads it whole (object or array form) or fails with the first error.
//
// read_value(reader, out) is what the record tables call for a field of each type; the named
// readers below are the same readers returning the value.

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/config/value_readers.hpp"

namespace ew::sim {

// Specials and attack kinds.
ReadDone read_value(json::Reader& r, Special& out);
ReadDone read_value(json::Reader& r, AttackKind& out);

// Towers, branches and synergies.
ReadDone read_value(json::Reader& r, DamageType& out);
ReadDone read_value(json::Reader& r, BranchConfig& out);
ReadDone read_value(json::Reader& r, TowerConfig& out);
ReadDone read_value(json::Reader& r, SynergyConfig& out);

// Enemies and their traits.
ReadDone read_value(json::Reader& r, HealAura& out);
ReadDone read_value(json::Reader& r, DeathSpawn& out);
ReadDone read_value(json::Reader& r, Enrage& out);
ReadDone read_value(json::Reader& r, Brood& out);
ReadDone read_value(json::Reader& r, Ethereal& out);
ReadDone read_value(json::Reader& r, Burrow& out);
ReadDone read_value(json::Reader& r, ShieldAura& out);
ReadDone read_value(json::Reader& r, HasteAura& out);
ReadDone read_value(json::Reader& r, TowerDisable& out);
ReadDone read_value(json::Reader& r, BossPhase& out);
ReadDone read_value(json::Reader& r, BossConfig& out);
ReadDone read_value(json::Reader& r, Immunity& out);
ReadDone read_value(json::Reader& r, DeathEffect& out);
ReadDone read_value(json::Reader& r, EnemyConfig& out);

// Levels: cells, waves, modifiers, the enemy mix, maps and challenge tuning.
ReadDone read_value(json::Reader& r, Cell& out);
ReadDone read_value(json::Reader& r, WaveEnemyGroup& out);
ReadDone read_value(json::Reader& r, WaveConfig& out);
ReadDone read_value(json::Reader& r, LevelModifier& out);
ReadDone read_enemy_mix(json::Reader& r, EnemyMix& out);
ReadDone read_value(json::Reader& r, MapConfig& out);
ReadDone read_value(json::Reader& r, ChallengeTuning& out);
ReadDone read_value(json::Reader& r, LevelConfig& out);
// The kind of a level modifier from the entries its object held beside "waves", in document
// order (an object value).
Read<ModifierKind> read_modifier_kind(json::Value&& held);

// Abilities and the Codex.
ReadDone read_value(json::Reader& r, AbilityEffect& out);
ReadDone read_value(json::Reader& r, AbilityConfig& out);
ReadDone read_value(json::Reader& r, CodexBonus& out);
ReadDone read_value(json::Reader& r, CodexRank& out);
ReadDone read_value(json::Reader& r, CodexBranch& out);

// The top level.
ReadDone read_value(json::Reader& r, DifficultyConfig& out);
ReadDone read_value(json::Reader& r, DifficultiesConfig& out);
ReadDone read_value(json::Reader& r, PlayerConfig& out);
ReadDone read_value(json::Reader& r, GameConfig& out);

// Reads one value of type T.
template <typename T>
Read<T> read_config_value(json::Reader& r) {
    T out{};
    EW_TRY(read_value(r, out));
    return out;
}

inline Read<Special> read_special(json::Reader& r) {
    return read_config_value<Special>(r);
}
inline Read<AttackKind> read_attack_kind(json::Reader& r) {
    return read_config_value<AttackKind>(r);
}
inline Read<TowerConfig> read_tower_config(json::Reader& r) {
    return read_config_value<TowerConfig>(r);
}
inline Read<BranchConfig> read_branch_config(json::Reader& r) {
    return read_config_value<BranchConfig>(r);
}
inline Read<SynergyConfig> read_synergy_config(json::Reader& r) {
    return read_config_value<SynergyConfig>(r);
}
inline Read<DamageType> read_damage_type(json::Reader& r) {
    return read_config_value<DamageType>(r);
}
inline Read<EnemyConfig> read_enemy_record(json::Reader& r) {
    return read_config_value<EnemyConfig>(r);
}
inline Read<Immunity> read_immunity(json::Reader& r) {
    return read_config_value<Immunity>(r);
}
inline Read<DeathEffect> read_death_effect(json::Reader& r) {
    return read_config_value<DeathEffect>(r);
}
inline Read<BossPhase> read_boss_phase(json::Reader& r) {
    return read_config_value<BossPhase>(r);
}
inline Read<Cell> read_cell(json::Reader& r) {
    return read_config_value<Cell>(r);
}
inline Read<WaveEnemyGroup> read_wave_enemy_group(json::Reader& r) {
    return read_config_value<WaveEnemyGroup>(r);
}
inline Read<WaveConfig> read_wave_config(json::Reader& r) {
    return read_config_value<WaveConfig>(r);
}
inline Read<LevelModifier> read_level_modifier(json::Reader& r) {
    return read_config_value<LevelModifier>(r);
}
inline Read<LevelConfig> read_level_config(json::Reader& r) {
    return read_config_value<LevelConfig>(r);
}
inline Read<AbilityEffect> read_ability_effect(json::Reader& r) {
    return read_config_value<AbilityEffect>(r);
}
inline Read<AbilityConfig> read_ability_config(json::Reader& r) {
    return read_config_value<AbilityConfig>(r);
}
inline Read<CodexRank> read_codex_rank(json::Reader& r) {
    return read_config_value<CodexRank>(r);
}
inline Read<CodexBranch> read_codex_branch(json::Reader& r) {
    return read_config_value<CodexBranch>(r);
}
inline Read<GameConfig> read_game_config(json::Reader& r) {
    return read_config_value<GameConfig>(r);
}

} // namespace ew::sim
