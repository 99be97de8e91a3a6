#pragma once
// Hit-stops: brief slow motion after heavy moments of a battle (a boss killed, a boss entering a
// phase, a meteor impact, an enemy reaching the keep). While one runs, the virtual clock runs at
// game speed x slow factor; the remaining time counts down on that slowed clock.

#include <cstdint>
#include <optional>
#include <set>

#include "ew/sim/config/game_config.hpp"
#include "ew/sim/sim/sim.hpp"
#include "ew/sim/sim/sim_event.hpp"

namespace ew {

struct HitStop {
    float remaining = 0.0f;   // seconds of the virtual clock
    float slow_factor = 1.0f; // multiplies the game speed while the hit-stop lasts
    bool active = false;      // applied to the clock and not yet ended
};

struct HitStopPreset {
    float remaining = 0.0f;
    float slow_factor = 1.0f;
};

inline constexpr HitStopPreset boss_kill_hit_stop{0.6f, 0.2f};
inline constexpr HitStopPreset enemy_leak_hit_stop{0.06f, 0.25f};
inline constexpr HitStopPreset meteor_hit_stop{0.09f, 0.1f};
inline constexpr HitStopPreset boss_phase_hit_stop{0.2f, 0.15f};

// How strong a hit-stop is: (1 - slow factor) x remaining time.
float hit_stop_weight(float remaining, float slow_factor);

// Takes the preset when it outweighs the current hit-stop (strictly; an equal one keeps the
// current). The active flag is left alone. Returns whether it was taken.
bool offer_hit_stop(HitStop& hit_stop, const HitStopPreset& preset);

// The bosses of the current battle that were reported spawned and not yet killed, with what it
// takes to notice that the battle was replaced: a new battle restarts its ids at 1, so a boss id
// kept from the old one would turn an ordinary enemy's death into a boss kill.
struct BossWatch {
    std::set<std::uint32_t> bosses;
    const sim::GameConfig* config = nullptr; // identity of the watched battle's configuration
    float elapsed = 0.0f;
    std::uint32_t next_id = 0;
};

// Forgets the bosses when `battle` is not the one watched so far (another configuration block,
// or its clock or id counter went back), then watches it.
void watch_battle(BossWatch& watch, const sim::Sim& battle);

// The hit-stop an event asks for, keeping the boss list up to date: a spawned enemy whose type
// has a boss record joins the list; killing a listed enemy removes it and asks for the boss-kill
// hit-stop; a leak, a meteor impact and a boss phase always ask for theirs.
std::optional<HitStopPreset> hit_stop_for_event(const sim::SimEvent& event, const sim::GameConfig& config,
                                                std::set<std::uint32_t>& bosses);

// One frame of a running or ending hit-stop on a running clock: counts the remaining time down
// by `frame_delta` (virtual seconds) and returns the relative clock speed to set, or none to
// leave the clock as it is.
std::optional<double> advance_hit_stop(HitStop& hit_stop, float frame_delta, float game_speed);

} // namespace ew
