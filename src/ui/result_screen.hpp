#pragma once
// The panel shown when a battle ends: the outcome, the level, the challenge or the stars
// earned, three statistics and the buttons that lead on.

#include <cstdint>
#include <string>
#include <vector>

#include "eng/ecs/entity.hpp"
#include "eng/ecs/system_param.hpp"
#include "state/battle_resources.hpp"
#include "ui/theme.hpp"

namespace ew {

// What the result screen is about.
struct ResultFacts {
    bool victory = false;
    bool gauntlet = false;
    std::uint64_t level = 0;
    std::uint64_t level_count = 0;
    std::uint64_t unlocked_levels = 1;
    sim::Difficulty difficulty = 1;
    sim::ChallengeKind challenge = sim::ChallengeKind::None;
};

struct ResultButton {
    std::string label;
    ButtonKind kind = ButtonKind::Secondary;
    UiAction action;
};

// The buttons below the statistics, in order.
std::vector<ResultButton> result_buttons(const ResultFacts& facts);

// "12 / 20" lives (never below 0), waves reached and the score.
std::string lives_left_text(std::int32_t lives, std::int32_t max_lives);
std::string waves_text(bool victory, std::uint64_t wave, std::uint64_t wave_count);

// Three star images `size` px square, the first `stars` lit gold, the rest faint.
void spawn_star_row(eng::World& world, eng::Entity row, const UiAssets& assets, std::uint8_t stars,
                    float size);

struct ResultInputs {
    ResultFacts facts;
    std::string level_name;
    std::uint8_t stars = 0; // of the last victory
    BattleCounters counters;
    WaveStatus waves;
};

void build_result_content(eng::World& world, eng::Entity content, const UiAssets& assets,
                          const ResultInputs& inputs);
// When the game state changed to GameOver or Victory, rebuilds the result panel.
void rebuild_result_content(eng::World& world, eng::Local<bool> ran);

} // namespace ew
