#pragma once
// Sound requests: every sound effect of the game is asked for by writing one PlaySfx message
// naming a kind of the fixed sound table; the sound player alone turns requests into playback.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace ew {

// Rows of the sound table, in their fixed order: other parts of the game write the numbers.
enum class SfxKind : std::uint8_t {
    arrow = 0,
    catapult = 1,
    frost_cast = 2,
    arcane_cast = 3,
    ballista = 4,
    arrow_hit = 5,
    stone_impact = 6,
    ice_hit = 7,
    magic_hit = 8,
    enemy_death = 9,
    leak = 10,
    wave_horn = 11,
    build = 12,
    upgrade = 13,
    sell = 14,
    ui_click = 15,
    meteor_fall = 16,
    meteor_impact = 17,
    blizzard = 18,
    victory = 19,
    defeat = 20,
    rage = 21,
    boss_phase = 22,
    shield_pulse = 23,
    tower_frozen = 24,
    tower_bind = 25,
    tower_smash = 26,
    blast = 27,
    mortar = 28,
    vial_shatter = 29,
    beam_ignite = 30,
    barricade_up = 31,
    barricade_break = 32,
    time_rift = 33,
    holy_strike = 34,
    gold_rush = 35,
    war_horn = 36,
};

inline constexpr std::size_t sfx_kind_count = 37;

// One row of the sound table. The kind's files are "audio/sfx/{name}_{n}.ogg" for n in
// 1..=variants; at most `limit` plays of the kind start within any 0.1 s of the real clock;
// `volume` multiplies the effects volume setting; each playback's speed is drawn from
// [1 - jitter, 1 + jitter).
struct SfxSpec {
    std::string_view name;
    std::uint32_t variants = 1;
    std::uint32_t limit = 1;
    float volume = 1.0f;
    float jitter = 0.0f;
};

// The whole table, indexed by the kind's number.
const std::array<SfxSpec, sfx_kind_count>& sfx_table();
const SfxSpec& sfx_spec(SfxKind kind);

// A request to play one sound of a kind; requests of a frame are played in the order written.
struct PlaySfx {
    SfxKind kind = SfxKind::ui_click;
    friend bool operator==(const PlaySfx&, const PlaySfx&) = default;
};

// The real-clock start times (seconds) of each kind's recent plays, kept by the sound player to
// hold every kind to its limit.
struct SfxLimiter {
    std::map<SfxKind, std::vector<float>> recent;
};

} // namespace ew
