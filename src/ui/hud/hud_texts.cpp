/*
 * Turns one frame's plain values into the wording of a single HUD text. hud_text answers the
 * counter, wave, level, speed and frame-rate kinds itself and hands the remaining kinds to
 * tower_text, which runs only when a tower is given. Nothing here touches the world or keeps
 * state, so equal inputs give equal strings and a caller can compare them with what is on screen.
 */
#include "ui/hud/hud_texts.hpp"

#include <algorithm>
#include <cmath>

#include "ui/hud/hud_numbers.hpp"
#include "ui/hud/tower_stat_lines.hpp"

namespace ew {

// Waves are indexed from zero, so with wave 0 started this gives 1: the index of the following
// wave and also the count of waves begun, which the counter prints. Before the first start the
// counter reads 0.
std::uint64_t next_wave_number(const WaveStatus& waves) {
    return waves.wave_started ? waves.wave + 1 : 0;
}

std::string status_line_text(const WaveStatus& waves) {
    // The order sets the priority: waves still spawning hide a running countdown.
    if (waves.active_spawns == 1)
        return "Enemies approaching";
    if (waves.active_spawns > 1)
        return std::to_string(waves.active_spawns) + " waves attacking at once!";
    // Rounding up keeps 0.2 seconds left at "1s", so zero appears only once the countdown has run
    // out.
    if (waves.next_wave_in)
        return "Next wave in " + fixed_text(std::ceil(*waves.next_wave_in), 0) + "s";
    if (waves.wave_started)
        return "Clear the field";
    return "Build your defenses, then start the first wave";
}

std::string start_wave_label(const WaveStatus& waves) {
    // Tested first so it wins over the early call. With 10 waves and index 9 started, the next
    // number is 10 and no wave is left to name; at index 8 it is 9 and the label still offers one.
    if (next_wave_number(waves) >= waves.wave_count)
        return "Final Wave";
    if (waves.active_spawns > 0)
        return "Call Early +50";
    return waves.wave_started ? "Next Wave" : "Start Wave";
}

std::string level_title_text(const std::string& level_name, sim::ChallengeKind challenge) {
    switch (challenge) {
    case sim::ChallengeKind::IronWill:
        return level_name + "  \u00b7  CHALLENGE: Iron Will";
    case sim::ChallengeKind::Heroic:
        return level_name + "  \u00b7  CHALLENGE: Heroic";
    case sim::ChallengeKind::OldGuard:
        return level_name + "  \u00b7  CHALLENGE: Old Guard";
    case sim::ChallengeKind::None:
        break;
    }
    return level_name;
}

namespace {

std::string targeting_name(std::uint8_t mode) {
    switch (mode) {
    case 1:
        return "Closest";
    case 2:
        return "Strongest";
    default:
        return "First";
    }
}

std::string tower_level_text(const Tower& tower, const sim::TowerConfig* record) {
    // The branch index is checked against the record before use; without a record or with an index
    // past its end, the stage is shown instead.
    if (tower.branch && record != nullptr && *tower.branch < record->branches.size())
        return record->branches[*tower.branch].name + " \u00b7 Max level";
    return "Level " + std::to_string(tower.stage);
}

std::string tower_text(HudTextKind kind, const Tower& t, const HudTextInputs& in) {
    switch (kind) {
    case HudTextKind::TowerName:
        return t.name;
    case HudTextKind::TowerLevel:
        return tower_level_text(t, in.record);
    case HudTextKind::TowerStats:
        return tower_stat_lines(t.damage, t.range, t.fire_rate, t.splash_radius, t.slow_factor,
                                t.can_target_flying, t.attack);
    // The gain is a share of the current values: damage 40 and range 4 read "+14 dmg" and "+0.6
    // range".
    case HudTextKind::UpgradePreview:
        // What one upgrade adds to the tower's damage and range.
        return t.can_upgrade ? "+" + fixed_text(t.damage * 0.35f, 0) + " dmg\n+" +
                                   fixed_text(t.range * 0.15f, 1) + " range"
                             : "";
    case HudTextKind::Targeting:
        return "Target: " + targeting_name(t.target_mode);
    case HudTextKind::UpgradeCost:
        return "Upgrade " + std::to_string(t.upgrade_cost);
    case HudTextKind::SellLabel:
        return (in.sell_armed ? "Confirm +" : "Sell ") + std::to_string(t.refund);
    default:
        return "";
    }
}

} // namespace

std::string hud_text(HudTextKind kind, const HudTextInputs& in) {
    switch (kind) {
    case HudTextKind::Lives:
        // Lives below zero are shown as 0.
        return std::to_string(std::max(in.counters.lives, 0));
    case HudTextKind::Gold:
        return std::to_string(in.counters.gold);
    case HudTextKind::Score:
        return std::to_string(in.counters.score);
    case HudTextKind::LevelTitle:
        return level_title_text(in.level_name, in.challenge);
    case HudTextKind::WaveCounter:
        return "Wave " + std::to_string(next_wave_number(in.waves)) + " / " + std::to_string(in.level_waves);
    case HudTextKind::StatusLine:
        return status_line_text(in.waves);
    case HudTextKind::Speed:
        return fixed_text(in.speed, 0) + "x";
    case HudTextKind::Fps:
        return in.show_fps ? fixed_text(in.fps, 0) + " FPS" : "";
    case HudTextKind::StartWaveLabel:
        return start_wave_label(in.waves);
    // Tower kinds land here and turn empty when nothing is selected.
    default:
        return in.tower != nullptr ? tower_text(kind, *in.tower, in) : "";
    }
}

} // namespace ew
