#pragma once
// The wording of every HUD text, from plain values: the counters, the wave panel, the speed and
// frame-rate lines, the start-wave button and the selected tower's panel.

#include <cstdint>
#include <optional>
#include <string>

#include "battle/tower_entity.hpp"
#include "ew/sim/config/game_config.hpp"
#include "state/battle_resources.hpp"
#include "ui/hud/hud_components.hpp"

namespace ew {

// Everything the HUD texts are made from in one frame.
struct HudTextInputs {
    BattleCounters counters;
    WaveStatus waves;
    std::string level_name;
    std::uint64_t level_waves = 0; // waves of the level played
    sim::ChallengeKind challenge = sim::ChallengeKind::None;
    float speed = 1.0f;
    bool show_fps = false;
    float fps = 60.0f;
    const Tower* tower = nullptr;             // the selected tower, if any
    const sim::TowerConfig* record = nullptr; // its type's record, if any
    bool sell_armed = false;                  // the selected tower's sale waits for a second press
};

// The wave a start would begin: the one after the current once a wave has started, else the first.
std::uint64_t next_wave_number(const WaveStatus& waves);
std::string status_line_text(const WaveStatus& waves);
std::string start_wave_label(const WaveStatus& waves);
std::string level_title_text(const std::string& level_name, sim::ChallengeKind challenge);

// The text of one HUD text kind.
std::string hud_text(HudTextKind kind, const HudTextInputs& in);

} // namespace ew
